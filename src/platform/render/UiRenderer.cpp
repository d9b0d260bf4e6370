#include "platform/render/UiRenderer.h"

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <stdexcept>

#include "platform/ui/TextLabel.h"

namespace engine {
namespace {

ImU32 Color(const glm::vec4& c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

}  // namespace

UiRenderer::UiRenderer(const std::string& fontFile) : font_(fontFile) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    font_.Refresh(*io.Fonts);
    if (!ImGui_ImplOpenGL3_Init("#version 330 core") || !ImGui_ImplOpenGL3_CreateDeviceObjects()) {
        ImGui::DestroyContext();
        throw std::runtime_error("cannot set up the UI's OpenGL drawing");
    }
}

UiRenderer::~UiRenderer() {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext();
}

void UiRenderer::Render(World& world, int width, int height) {
    std::vector<TextLabel*> labels;
    for (TextLabel* label : world.FindObjectsOfType<TextLabel>()) {
        if (!label->isActiveAndEnabled()) continue;
        labels.push_back(label);
        font_.Note(label->text);
    }
    ImGuiIO& io = ImGui::GetIO();
    if (font_.Refresh(*io.Fonts)) {
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        ImGui_ImplOpenGL3_CreateFontsTexture();
    }
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    io.DeltaTime = world.deltaTime() > 0.0f ? world.deltaTime() : 1.0f / 60.0f;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    ImDrawList* draw = ImGui::GetForegroundDrawList();
    float scale = static_cast<float>(height) / 800.0f;
    ImVec2 centre(static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f);
    for (TextLabel* label : labels) {
        glm::vec3 p = label->transform().localPosition();
        float size = label->fontSize * scale;
        ImVec2 extent = font_.font()->CalcTextSizeA(size, 1e9f, 0.0f, label->text.c_str());
        ImVec2 at(centre.x + p.x * scale - extent.x * 0.5f, centre.y - p.y * scale - extent.y * 0.5f);
        draw->AddText(font_.font(), size, at, Color(label->color), label->text.c_str());
    }
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace engine
