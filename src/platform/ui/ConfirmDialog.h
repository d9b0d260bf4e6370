#pragma once

#include <functional>
#include <string>

#include "platform/core/Ref.h"
#include "platform/core/ServiceOrder.h"
#include "platform/core/Subsystem.h"

namespace engine {

class Button;
class GameObject;
class World;

// The game's own modal yes/no dialog (a desktop message box would block and could not be answered in a test).
// While it is open its scene objects stand under the root "ConfirmDialog": the box, the message label
// "DialogMessage" and the buttons "DialogYesButton" and "DialogNoButton"; `click` reaches them by those
// names, `dialog yes|no` answers directly, and other buttons do not respond. It belongs to the scene that
// opened it.
class ConfirmDialog : public Subsystem {
  public:
    static constexpr int kOrder = kOrderInputUi;
    explicit ConfirmDialog(World& world) : world_(world) {}

    // Used by the next dialog shown; `close` is the text of one-button dialogs, which the game never shows.
    void SetButtonTexts(std::string confirm, std::string cancel, std::string close);
    // Opens the dialog; `answer` gets true for the confirm button, false for cancel. A dialog already open is
    // replaced and never answered.
    void Show(std::string message, std::function<void(bool)> answer);
    // Closes the dialog, then calls its answer; nothing when no dialog is open.
    void Answer(bool yes);

    bool isOpen() const { return static_cast<bool>(root_); }
    // The open dialog's root object, null when closed; the renderer draws its subtree above the canvas.
    GameObject* root() const { return root_.get(); }
    const std::string& message() const { return message_; }
    const std::string& closeText() const { return close_; }

    void SceneUnloading() override;

  private:
    void Close();

    World& world_;
    std::string confirm_ = "OK";
    std::string cancel_ = "Cancel";
    std::string close_ = "Close";
    std::string message_;
    std::function<void(bool)> answer_;
    Ref<GameObject> root_;
};

}  // namespace engine
