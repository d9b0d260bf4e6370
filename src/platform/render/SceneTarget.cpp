/*
 * Keeps an offscreen framebuffer with colour and depth renderbuffers, made on demand and copied to
 * the window. A frame calls Bind, draws, then calls Resolve, which reads the size that the last
 * Make stored. Bind makes the buffers again only when the size or kind differs or nothing is held.
 */
#include "platform/render/SceneTarget.h"

#include <algorithm>

namespace engine {
namespace {

constexpr GLint kSamples = 4;

}  // namespace

SceneTarget::~SceneTarget() { Free(); }

bool SceneTarget::Bind(int width, int height, bool multisampled) {
    // One failed multisampled Make rules that kind out for this object's life, so a caller asking
    // every frame does not repeat the attempt.
    if (multisampled && noMultisampling_) return false;
    if (!framebuffer_ || width != width_ || height != height_ || multisampled != multisampled_) {
        Free();
        if (!Make(width, height, multisampled)) {
            if (multisampled) noMultisampling_ = true;
            return false;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    return true;
}

void SceneTarget::Resolve(int windowWidth, int windowHeight) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The scissor test also clips blits, so one left on would cut the copy short. It stays off
    // afterwards.
    glDisable(GL_SCISSOR_TEST);
    bool stretched = windowWidth != width_ || windowHeight != height_;
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                      stretched ? GL_LINEAR : GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool SceneTarget::Make(int width, int height, bool multisampled) {
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    if (multisampled && most < 2) return false;
    // A resolve into OpenGL ES's window needs the same format on both sides: with alpha or without.
    GLint alpha = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, kWindowColourBuffer,
                                          GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alpha);
    // Zero samples gives plain storage, so the same calls below serve both kinds. A GL whose limit
    // is 2 gets 2 samples rather than 4.
    GLint samples = multisampled ? std::min(kSamples, most) : 0;
    // Stored before the outcome is known, which does no harm: a failure ends in Free, and the zero
    // framebuffer makes the next Bind start again.
    width_ = width;
    height_ = height;
    multisampled_ = multisampled;
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, alpha > 0 ? GL_RGBA8 : GL_RGB8, width, height);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) Free();
    return complete;
}

void SceneTarget::Free() {
    // The three names are made and zeroed together, so the framebuffer stands for all of them and
    // a second call does nothing.
    if (!framebuffer_) return;
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteRenderbuffers(1, &colour_);
    glDeleteRenderbuffers(1, &depth_);
    framebuffer_ = colour_ = depth_ = 0;
}

}  // namespace engine
