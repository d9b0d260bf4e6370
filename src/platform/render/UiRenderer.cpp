#include "platform/render/UiRenderer.h"

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <stdexcept>
#include <string_view>

#include "platform/render/Gl.h"
#include "platform/render/UiLayout.h"

namespace engine {
namespace {

ImU32 Color(const glm::vec4& c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

}  // namespace

UiRenderer::UiRenderer(const std::string& fontFile, BakedFont baked) : font_(fontFile, std::move(baked)) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    font_.Refresh(*io.Fonts);
    if (!ImGui_ImplOpenGL3_Init(kGlslVersion) || !ImGui_ImplOpenGL3_CreateDeviceObjects()) {
        ImGui::DestroyContext();
        throw std::runtime_error("cannot set up the UI's OpenGL drawing");
    }
}

UiRenderer::~UiRenderer() {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext();
}

void UiRenderer::Render(World& world, int width, int height) {
    std::vector<UiShape> shapes = LayOutUi(world);
    for (const UiShape& shape : shapes) {
        if (const auto* text = std::get_if<UiText>(&shape)) font_.Note(text->text);
    }
    ImGuiIO& io = ImGui::GetIO();
    if (font_.Refresh(*io.Fonts)) {
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        ImGui_ImplOpenGL3_CreateFontsTexture();
    }
    auto h = static_cast<float>(height);
    io.DisplaySize = ImVec2(static_cast<float>(width), h);
    io.DeltaTime = world.deltaTime() > 0.0f ? world.deltaTime() : 1.0f / 60.0f;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    ImDrawList& draw = *ImGui::GetForegroundDrawList();
    for (const UiShape& shape : shapes) {
        const std::optional<ScreenArea>& clip = std::visit(
            [](const auto& s) -> const auto& { return s.clip; }, shape);
        if (clip)
            draw.PushClipRect(ImVec2(clip->min.x, h - clip->max.y), ImVec2(clip->max.x, h - clip->min.y),
                              true);
        if (const auto* rect = std::get_if<UiRect>(&shape)) {
            draw.AddRectFilled(ImVec2(rect->min.x, h - rect->max.y), ImVec2(rect->max.x, h - rect->min.y),
                               Color(rect->color));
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
    auto lines = static_cast<float>(std::count(rest.begin(), rest.end(), '\n') + 1);
    // ImGui's rows run downwards from the top of the screen.
    float top = height - text.anchor.y - text.size * lines * 0.5f;
    ImU32 color = Color(text.color);
    while (true) {
        size_t newline = rest.find('\n');
        std::string_view line = rest.substr(0, newline);
        float width = font->CalcTextSizeA(text.size, FLT_MAX, 0.0f, line.data(), line.data() + line.size()).x;
        float x = text.anchor.x;
        if (text.align == TextAlign::Center) x -= width * 0.5f;
        if (text.align == TextAlign::Right) x -= width;
        draw.AddText(font, text.size, ImVec2(x, top), color, line.data(), line.data() + line.size());
        if (newline == std::string_view::npos) break;
        rest.remove_prefix(newline + 1);
        top += text.size;
    }
}

}  // namespace engine
