/*
 * Builds the dialog out of ordinary scene objects and routes both buttons to one stored callback.
 * Show creates a root whose panel listens for two messages, each button is given that root and one
 * message name, and both messages end in Answer. The reference to the root doubles as the open
 * state, so Close, which resets it, is what ends a dialog. A scene unload drops the callback
 * without calling it.
 */
#include "platform/ui/ConfirmDialog.h"

#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Palette.h"
#include "platform/ui/Panel.h"
#include "platform/ui/TextLabel.h"

namespace engine {

void ConfirmDialog::SetButtonTexts(std::string confirm, std::string cancel, std::string close) {
    confirm_ = std::move(confirm);
    cancel_ = std::move(cancel);
    close_ = std::move(close);
}

void ConfirmDialog::Show(std::string message, std::function<void(bool)> answer) {
    Close();
    message_ = std::move(message);
    answer_ = std::move(answer);

    // The root dims the whole window, as a modal panel does; the box and its contents sit on it.
    GameObject& root = world_.CreateObject("ConfirmDialog");
    auto& shade = root.AddComponent<Panel>(glm::vec2(480.0f, 800.0f), glm::vec4(0.0f));
    shade.modal = true;
    // The two message names must match the reply strings handed to addButton below, or a press
    // would reach no handler.
    shade.OnMessage("DialogYes", [this] { Answer(true); });
    shade.OnMessage("DialogNo", [this] { Answer(false); });
    auto& box = world_.CreateObject("DialogBox", &root)
                    .AddComponent<Panel>(glm::vec2(440.0f, 260.0f), palette::kCard);
    box.radius = 24.0f;

    GameObject& text = world_.CreateObject("DialogMessage", &root);
    text.transform().setLocalPosition(glm::vec3(0.0f, 50.0f, 0.0f));
    text.AddComponent<TextLabel>(message_, 22.0f).color = palette::kPaper;

    auto addButton = [&](const char* name, const std::string& caption, const char* reply, float x,
                         const glm::vec4& color) {
        GameObject& object = world_.CreateObject(name, &root);
        object.transform().setLocalPosition(glm::vec3(x, -60.0f, 0.0f));
        auto& button = object.AddComponent<Button>(caption, root.ref(), reply);
        button.size = glm::vec2(180.0f, 76.0f);
        button.color = color;
    };
    // The positions are 200 apart and each button is 180 wide, which leaves a gap of 20 between
    // them.
    addButton("DialogYesButton", confirm_, "DialogYes", -100.0f, palette::kAccent);
    addButton("DialogNoButton", cancel_, "DialogNo", 100.0f, palette::kButton);
    root_ = root.ref();
}

void ConfirmDialog::Answer(bool yes) {
    if (!isOpen()) return;
    // The callback is moved out and the dialog closed before the call, so the callback may itself
    // call Show. Closing afterwards would take down the dialog it had just opened.
    auto answer = std::move(answer_);
    Close();
    try {
        if (answer) answer(yes);
    } catch (const std::exception& e) {
        Log::Error(std::string("confirmation dialog answer: ") + e.what());
    }
}

void ConfirmDialog::SceneUnloading() {
    answer_ = nullptr;
    Close();
}

void ConfirmDialog::Close() {
    if (GameObject* root = root_.get()) {
        // Inactive at once, so that its buttons can no longer be found in this frame.
        root->setActive(false);
        world_.Destroy(*root);
    }
    root_.reset();
}

}  // namespace engine
