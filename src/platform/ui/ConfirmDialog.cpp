#include "platform/ui/ConfirmDialog.h"

#include "platform/core/World.h"
#include "platform/ui/Button.h"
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

    // The root dims the whole design rectangle; the box and its contents sit on it.
    GameObject& root = world_.CreateObject("ConfirmDialog");
    auto& shade = root.AddComponent<Panel>(glm::vec2(480.0f, 800.0f), glm::vec4(0.0f, 0.0f, 0.0f, 0.5f));
    shade.OnMessage("DialogYes", [this] { Answer(true); });
    shade.OnMessage("DialogNo", [this] { Answer(false); });
    world_.CreateObject("DialogBox", &root)
        .AddComponent<Panel>(glm::vec2(440.0f, 260.0f), glm::vec4(0.96f, 0.96f, 0.96f, 1.0f));

    GameObject& text = world_.CreateObject("DialogMessage", &root);
    text.transform().setLocalPosition(glm::vec3(0.0f, 50.0f, 0.0f));
    auto& label = text.AddComponent<TextLabel>(message_, 20.0f);
    label.color = glm::vec4(0.1f, 0.1f, 0.1f, 1.0f);

    auto addButton = [&](const char* name, const std::string& caption, const char* reply, float x) {
        GameObject& object = world_.CreateObject(name, &root);
        object.transform().setLocalPosition(glm::vec3(x, -60.0f, 0.0f));
        auto& button = object.AddComponent<Button>(caption, root.ref(), reply);
        button.size = glm::vec2(180.0f, 64.0f);
    };
    addButton("DialogYesButton", confirm_, "DialogYes", -100.0f);
    addButton("DialogNoButton", cancel_, "DialogNo", 100.0f);
    root_ = root.ref();
}

void ConfirmDialog::Answer(bool yes) {
    if (!isOpen()) return;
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
