/*
 * Draws a frame's UI through ImGui. The world is laid out into a list of shapes, whose characters
 * are noted so that the font atlas can be baked and uploaded again before the ImGui frame begins.
 * The shapes are then painted in list order, later ones over earlier ones, and the finished draw
 * data goes to the OpenGL backend. Shapes have y running up and ImGui has it running down, so
 * positions are flipped by the screen height on the way. The ImGui context lives from the
 * constructor to the destructor.
 */
#include "platform/render/UiRenderer.h"

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <stdexcept>
#include <string_view>

#include "platform/render/Gl.h"
#include "platform/render/UiLayout.h"

namespace engine {
namespace {

ImU32 Color(const glm::vec4& c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

constexpr float kPi = 3.14159265f;
constexpr int kGearTeeth = 8;

void PaintRect(ImDrawList& draw, const UiRect& rect, float height) {
    // The flip swaps the ends: on a screen 720 high, a rect from y 100 to 300 runs from 420 to 620
    // in ImGui, so its max.y gives the upper edge.
    const ImVec2 min(rect.min.x, height - rect.max.y), max(rect.max.x, height - rect.min.y);
    if (rect.bottomColor) {
        const ImU32 top = Color(rect.color), bottom = Color(*rect.bottomColor);
        // Colours go clockwise from the upper-left corner. This call draws square corners, so a
        // blended rect does not use its radius.
        draw.AddRectFilledMultiColor(min, max, top, top, bottom, bottom);
    } else {
        draw.AddRectFilled(min, max, Color(rect.color), rect.radius);
    }
}

// A gear: a disc with teeth around it and a hole of the colour beneath.
void PaintGear(ImDrawList& draw, ImVec2 c, float size, ImU32 color, ImU32 under) {
    const float r = size * 0.5f;
    draw.AddCircleFilled(c, r * 0.72f, color);
    for (int i = 0; i < kGearTeeth; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / kGearTeeth;
        // The tooth's own axes: outwards from the centre, and a quarter turn from that. With eight
        // teeth, tooth 1 points 45 degrees round from tooth 0.
        const ImVec2 along(std::cos(a), std::sin(a)), across(-along.y, along.x);
        // Teeth start at 0.6 of the radius, inside the disc's 0.72, so that no gap shows where
        // they join.
        const float w = r * 0.2f, inner = r * 0.6f, outer = r;
        auto at = [&](float out, float side) {
            return ImVec2(c.x + along.x * out + across.x * side, c.y + along.y * out + across.y * side);
        };
        draw.AddQuadFilled(at(inner, -w), at(outer, -w), at(outer, w), at(inner, w), color);
    }
    // Painted last, because the hole is a disc laid over the gear rather than a real opening.
    draw.AddCircleFilled(c, r * 0.3f, under);
}

}  // namespace

UiRenderer::UiRenderer(const std::string& fontFile, BakedFont baked) : font_(fontFile, std::move(baked)) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Null names keep ImGui from writing its settings and log files.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // The font starts out stale, so this bakes the first atlas; it has to exist before the device
    // objects below are created, which upload it as a texture.
    font_.Refresh(*io.Fonts);
    if (!ImGui_ImplOpenGL3_Init(kGlslVersion) || !ImGui_ImplOpenGL3_CreateDeviceObjects()) {
        ImGui::DestroyContext();
        throw std::runtime_error("cannot set up the UI's OpenGL drawing");
    }
}

UiRenderer::~UiRenderer() {
    // The backend keeps its state in the ImGui context, so it goes first.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext();
}

void UiRenderer::Render(World& world, int width, int height) {
    std::vector<UiShape> shapes = LayOutUi(world);
    for (const UiShape& shape : shapes) {
        if (const auto* text = std::get_if<UiText>(&shape)) font_.Note(text->text);
        // The help icon is drawn with a font glyph that no text shape mentions, so its character
        // is noted here.
        if (const auto* icon = std::get_if<UiIcon>(&shape); icon && icon->icon == ButtonIcon::Help)
            font_.Note("?");
    }
    ImGuiIO& io = ImGui::GetIO();
    // The texture still holds the old glyphs after a new bake. This comes before NewFrame, since
    // the atlas must not change during an ImGui frame.
    if (font_.Refresh(*io.Fonts)) {
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        ImGui_ImplOpenGL3_CreateFontsTexture();
    }
    auto h = static_cast<float>(height);
    io.DisplaySize = ImVec2(static_cast<float>(width), h);
    // ImGui needs a time step above zero, so a world whose step is zero passes a sixtieth of a
    // second.
    io.DeltaTime = world.deltaTime() > 0.0f ? world.deltaTime() : 1.0f / 60.0f;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    ImDrawList& draw = *ImGui::GetForegroundDrawList();
    for (const UiShape& shape : shapes) {
        // The visitor returns a reference, so the clip is read in place from the shape, whichever
        // kind it is.
        const std::optional<ScreenArea>& clip = std::visit(
            [](const auto& s) -> const auto& { return s.clip; }, shape);
        if (clip)
            draw.PushClipRect(ImVec2(clip->min.x, h - clip->max.y), ImVec2(clip->max.x, h - clip->min.y),
                              true);
        if (const auto* rect = std::get_if<UiRect>(&shape)) {
            PaintRect(draw, *rect, h);
        } else if (const auto* icon = std::get_if<UiIcon>(&shape)) {
            Paint(draw, *icon, h);
        } else {
            Paint(draw, std::get<UiText>(shape), h);
        }
        if (clip) draw.PopClipRect();
    }
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void UiRenderer::Paint(ImDrawList& draw, const UiText& text, float height) const {
    ImFont* font = font_.FontFor(text.size);
    std::string_view rest = text.text;
    // A text without a newline is one line, and a trailing newline adds an empty one that still
    // counts towards the centring.
    auto lines = static_cast<float>(std::count(rest.begin(), rest.end(), '\n') + 1);
    // ImGui's rows run downwards from the top of the screen.
    float top = height - text.anchor.y - text.size * lines * 0.5f;
    ImU32 color = Color(text.color);
    ImU32 outline = Color(text.outline);
    // The ring is one pixel wide up to size 28 and then grows with the text: 2 pixels at size 56.
    const float ring = std::max(1.0f, text.size / 28.0f);
    while (true) {
        size_t newline = rest.find('\n');
        // Without a newline this takes all that is left. A line is not null-terminated, so its end
        // is passed along in the calls below.
        std::string_view line = rest.substr(0, newline);
        float width = font->CalcTextSizeA(text.size, FLT_MAX, 0.0f, line.data(), line.data() + line.size()).x;
        float x = text.anchor.x;
        if (text.align == TextAlign::Center) x -= width * 0.5f;
        if (text.align == TextAlign::Right) x -= width;
        // Eight shifted copies make the ring; they go down before the text itself, which then
        // covers their middle.
        if (text.outline.a > 0.0f) {
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    if (dx == 0 && dy == 0) continue;
                    draw.AddText(
                        font, text.size,
                        ImVec2(x + static_cast<float>(dx) * ring, top + static_cast<float>(dy) * ring),
                        outline, line.data(), line.data() + line.size());
                }
            }
        }
        draw.AddText(font, text.size, ImVec2(x, top), color, line.data(), line.data() + line.size());
        if (newline == std::string_view::npos) break;
        rest.remove_prefix(newline + 1);
        top += text.size;
    }
}

void UiRenderer::Paint(ImDrawList& draw, const UiIcon& icon, float height) const {
    const ImVec2 c(icon.centre.x, height - icon.centre.y);
    const float s = icon.size;
    const ImU32 color = Color(icon.color);
    switch (icon.icon) {
        case ButtonIcon::Pause: {
            // For a size of 100, each bar is 24 wide and 80 high and covers 14 to 38 from the
            // centre on its side.
            const float w = s * 0.24f, h = s * 0.8f, gap = s * 0.14f;
            for (float side : {-1.0f, 1.0f}) {
                const float x = c.x + side * (gap + w * 0.5f);
                draw.AddRectFilled(ImVec2(x - w * 0.5f, c.y - h * 0.5f), ImVec2(x + w * 0.5f, c.y + h * 0.5f),
                                   color, w * 0.3f);
            }
            break;
        }
        case ButtonIcon::Options:
            PaintGear(draw, c, s, color, Color(icon.background));
            break;
        case ButtonIcon::Help: {
            draw.AddCircle(c, s * 0.46f, color, 0, s * 0.1f);
            const float size = s * 0.68f;
            ImFont* font = font_.FontFor(size);
            // Centred by its measured width across, but by the font size rather than the glyph's
            // own height downwards.
            const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, "?");
            draw.AddText(font, size, ImVec2(c.x - extent.x * 0.5f, c.y - size * 0.5f), color, "?");
            break;
        }
        case ButtonIcon::None:
            break;
    }
}

}  // namespace engine
