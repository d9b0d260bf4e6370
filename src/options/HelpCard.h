#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/TextLabel.h"

// The controls card: shown by itself on the very first start, and from the title's help button. It offers the
// language too, since on the first start it comes before any menu.
class HelpCard : public engine::Component {
    ENGINE_COMPONENT(HelpCard)
  public:
    // Off for runs that a script, the pilot or nobody at all plays, so that it never stands in their way.
    static bool showOnFirstStart;

    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::TextLabel> languageValue;

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

  private:
    void Open();
    void Close();
    void ShowLanguage();
    bool isOpen() const { return panel && panel->activeSelf(); }

    int64_t openedIn_ = -1;
};
