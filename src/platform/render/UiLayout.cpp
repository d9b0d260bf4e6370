#include "platform/render/UiLayout.h"

#include <algorithm>

#include "platform/fade/ScreenFade.h"
#include "platform/services/AdClient.h"
#include "platform/services/GameServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ConfirmDialog.h"
#include "platform/ui/DebugOverlay.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ScreenTexts.h"
#include "platform/ui/Ui.h"

namespace engine {
namespace {

const glm::vec4 kAdColor{0.16f, 0.17f, 0.2f, 1.0f};
const glm::vec4 kAdCardColor{0.96f, 0.62f, 0.16f, 1.0f};
const glm::vec4 kAdCloseColor{0.1f, 0.1f, 0.1f, 0.85f};
const glm::vec4 kAdTextColor{0.85f, 0.85f, 0.85f, 1.0f};
const glm::vec4 kAdCardTextColor{0.12f, 0.08f, 0.02f, 1.0f};
const glm::vec2 kAdCardSize{400.0f, 300.0f};
constexpr float kAdCloseSize = 44.0f;
const glm::vec4 kServicesColor{0.08f, 0.1f, 0.12f, 0.96f};
const glm::vec4 kOverlayBoxColor{0.0f, 0.0f, 0.0f, 0.55f};
const glm::vec4 kWhite{1.0f};
constexpr float kAdTextSize = 16.0f;
constexpr float kOverlayTextSize = 14.0f;
const glm::vec4 kFocusColor{1.0f, 0.85f, 0.3f, 1.0f};
constexpr float kFocusBorder = 4.0f;
constexpr float kServicesListHeight = 650.0f;

// Places shapes given in design pixels (centre origin, y up) on the screen.
class DesignPainter {
  public:
    DesignPainter(const World& world, std::vector<UiShape>& shapes)
        : world_(world), shapes_(shapes), scale_(Canvas::Scale(world)) {}

    void Rect(glm::vec2 centre, glm::vec2 size, const glm::vec4& color) {
        glm::vec2 at = Canvas::DesignToScreen(world_, centre);
        glm::vec2 half = size * scale_ * 0.5f;
        shapes_.push_back(UiRect{at - half, at + half, color, clip_});
    }
    void Text(const std::string& text, glm::vec2 anchor, float size, const glm::vec4& color,
              TextAlign align = TextAlign::Center) {
        if (text.empty()) return;
        const auto* texts = world_.FindService<ScreenTexts>();
        shapes_.push_back(UiText{texts ? texts->Shown(text) : text, Canvas::DesignToScreen(world_, anchor),
                                 size * scale_, color, align, clip_});
    }
    // Shapes from now on show only within the canvas's safe area, or, with false, anywhere on the screen.
    void ClipToSafeArea(bool clip) { clip_ = clip ? std::optional(Canvas::SafeArea(world_)) : std::nullopt; }
    // The whole screen, whatever its shape.
    void Cover(const glm::vec4& color) {
        glm::vec2 screen(static_cast<float>(world_.screenWidth), static_cast<float>(world_.screenHeight));
        shapes_.push_back(UiRect{glm::vec2(0.0f), screen, color});
    }
    // The screen's size in design pixels.
    glm::vec2 DesignScreen() const {
        return glm::vec2(static_cast<float>(world_.screenWidth), static_cast<float>(world_.screenHeight)) /
               scale_;
    }
    std::vector<UiShape>& shapes() { return shapes_; }

  private:
    const World& world_;
    std::vector<UiShape>& shapes_;
    float scale_;
    std::optional<ScreenArea> clip_;
};

// Panels, then buttons, then labels of each object, objects in drawing order.
void LayOutElements(const World& world, const std::vector<GameObject*>& objects, DesignPainter& paint) {
    const auto* ui = world.FindService<Ui>();
    const Button* focused = ui ? ui->focused() : nullptr;
    for (GameObject* object : objects) {
        glm::vec2 at = Canvas::DesignPosition(object->transform());
        for (Panel* panel : object->GetComponents<Panel>()) {
            if (panel->isActiveAndEnabled()) paint.Rect(at, panel->size, panel->color);
        }
        for (Button* button : object->GetComponents<Button>()) {
            if (!button->isActiveAndEnabled()) continue;
            if (button == focused) paint.Rect(at, button->size + glm::vec2(kFocusBorder * 2.0f), kFocusColor);
            paint.Rect(at, button->size, button->color);
            paint.Text(button->text, at, button->fontSize, button->textColor);
        }
        for (TextLabel* label : object->GetComponents<TextLabel>()) {
            if (label->isActiveAndEnabled())
                paint.Text(label->text, at, label->fontSize, label->color, label->align);
        }
    }
}

void LayOutFade(World& world, DesignPainter& paint) {
    auto* fade = world.FindService<ScreenFade>();
    if (fade && fade->overlay().a > 0.0f) paint.Cover(fade->overlay());
}

void LayOutDialog(World& world, DesignPainter& paint) {
    auto* dialog = world.FindService<ConfirmDialog>();
    if (dialog && dialog->root()) LayOutElements(world, Canvas::Subtree(*dialog->root()), paint);
}

void LayOutAds(World& world, DesignPainter& paint) {
    auto* ads = world.FindService<AdClient>();
    if (!ads) return;
    glm::vec2 screen = paint.DesignScreen();
    glm::vec2 centreOffset = screen * 0.5f;
    const HouseAd& ad = ads->houseAd;
    for (const AdBanner* banner : ads->ShownBanners()) {
        ScreenRect frame = banner->FrameOn(screen);
        glm::vec2 centre = frame.origin + frame.size * 0.5f - centreOffset;
        paint.Rect(centre, frame.size, kAdCardColor);
        paint.Text(ad.name, centre + glm::vec2(0.0f, 10.0f), 20.0f, kAdCardTextColor);
        paint.Text(ad.line, centre - glm::vec2(0.0f, 12.0f), 13.0f, kAdCardTextColor);
    }
    if (ads->ShownInterstitial()) {
        paint.Cover(kAdColor);
        paint.Rect(glm::vec2(0.0f), kAdCardSize, kAdCardColor);
        paint.Text(ad.name, {0.0f, 60.0f}, 44.0f, kAdCardTextColor);
        paint.Text(ad.line, {0.0f, -10.0f}, kAdTextSize, kAdCardTextColor);
        // Any press closes the ad; the button shows players where.
        glm::vec2 close = kAdCardSize * 0.5f - glm::vec2(kAdCloseSize * 0.5f + 8.0f);
        paint.Rect(close, glm::vec2(kAdCloseSize), kAdCloseColor);
        paint.Text("×", close, 28.0f, kAdTextColor);
    }
}

void LayOutServicesScreen(World& world, DesignPainter& paint) {
    auto* services = world.FindService<GameServices>();
    if (!services || !services->screen()) return;
    const ServicesScreen& screen = *services->screen();
    paint.Cover(kServicesColor);
    paint.Text(screen.title, {0.0f, 330.0f}, 32.0f, kWhite);
    // Any press, Escape or back closes it; the button shows players where.
    const glm::vec2 close{200.0f, 340.0f};
    paint.Rect(close, glm::vec2(kAdCloseSize), kAdCloseColor);
    paint.Text("×", close, 28.0f, kWhite);
    // Long lists close up and shrink so that their last line stays above the design rectangle's bottom.
    const float pitch = std::min(28.0f, kServicesListHeight / static_cast<float>(screen.lines.size()));
    float y = 270.0f;
    for (const std::string& line : screen.lines) {
        paint.Text(line, {-200.0f, y}, pitch * (20.0f / 28.0f), kWhite, TextAlign::Left);
        y -= pitch;
    }
}

// Overlay boxes are in plain screen pixels from the top-left corner, whatever the canvas does.
void LayOutDebugOverlay(World& world, DesignPainter& paint) {
    auto height = static_cast<float>(world.screenHeight);
    for (const OverlayBox& box : DebugOverlay::Collect(world)) {
        glm::vec2 min(box.x, height - box.y - box.height);
        glm::vec2 max(box.x + box.width, height - box.y);
        paint.shapes().push_back(UiRect{min, max, kOverlayBoxColor});
        if (!box.text.empty())
            paint.shapes().push_back(UiText{box.text, (min + max) * 0.5f, kOverlayTextSize, kWhite});
    }
}

}  // namespace

std::vector<UiShape> LayOutUi(World& world) {
    std::vector<UiShape> shapes;
    DesignPainter paint(world, shapes);
    // What waits beyond the design rectangle to slide in stays hidden in the bars, as on a design-sized
    // screen.
    paint.ClipToSafeArea(true);
    LayOutElements(world, Canvas::DrawOrder(world), paint);
    paint.ClipToSafeArea(false);
    LayOutFade(world, paint);
    paint.ClipToSafeArea(true);
    LayOutDialog(world, paint);
    paint.ClipToSafeArea(false);
    LayOutAds(world, paint);
    LayOutServicesScreen(world, paint);
    LayOutDebugOverlay(world, paint);
    return shapes;
}

}  // namespace engine
