#include "platform/render/UiLayout.h"

#include <algorithm>
#include <glm/common.hpp>

#include "platform/fade/ScreenFade.h"
#include "platform/render/Camera.h"
#include "platform/services/AdClient.h"
#include "platform/services/GameServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ConfirmDialog.h"
#include "platform/ui/DebugOverlay.h"
#include "platform/ui/Palette.h"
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
const glm::vec4 kServicesColor{palette::kNight.r, palette::kNight.g, palette::kNight.b, 0.97f};
const glm::vec4 kOverlayBoxColor{0.0f, 0.0f, 0.0f, 0.55f};
const glm::vec4 kWhite{1.0f};
constexpr float kAdTextSize = 16.0f;
constexpr float kOverlayTextSize = 14.0f;
constexpr float kFocusBorder = 4.0f;
constexpr float kServicesListHeight = 650.0f;
// Below this, in screen pixels, text is no longer read at a glance on a phone.
constexpr float kMinTextPixels = 10.0f;
// A held button sinks by this share of its size and loses its drop shadow.
constexpr float kPressShrink = 0.06f;
constexpr float kShadowDrop = 4.0f;
const glm::vec4 kShadow{0.0f, 0.0f, 0.05f, 0.35f};
const glm::vec4 kBandEdge{palette::kAccent.r, palette::kAccent.g, palette::kAccent.b, 0.55f};
constexpr float kBandEdgePixels = 2.0f;

float Luminance(const glm::vec4& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

glm::vec4 Mix(const glm::vec4& a, const glm::vec4& b, float t) {
    return glm::vec4(glm::mix(glm::vec3(a), glm::vec3(b), t), a.a);
}

// Rounded corners in proportion to the box, as far as a pill.
float CornerRadius(glm::vec2 size) { return std::min(size.x, size.y) * 0.3f; }

// Places shapes given in design pixels (centre origin, y up) on the screen.
class DesignPainter {
  public:
    DesignPainter(const World& world, std::vector<UiShape>& shapes)
        : world_(world), shapes_(shapes), scale_(Canvas::Scale(world)) {}

    void Rect(glm::vec2 centre, glm::vec2 size, const glm::vec4& color, float radius = 0.0f) {
        glm::vec2 at = Canvas::DesignToScreen(world_, centre);
        glm::vec2 half = size * scale_ * 0.5f;
        shapes_.push_back(UiRect{at - half, at + half, color, clip_, radius * scale_});
    }
    void Text(const std::string& text, glm::vec2 anchor, float size, const glm::vec4& color,
              TextAlign align = TextAlign::Center) {
        if (text.empty()) return;
        const auto* texts = world_.FindService<ScreenTexts>();
        // Light text may stand over a bright sky or floor: a dark ring keeps it readable there too.
        const glm::vec4 outline = Luminance(color) > 0.5f ? palette::kOutline : glm::vec4(0.0f);
        shapes_.push_back(UiText{texts ? texts->Shown(text) : text, Canvas::DesignToScreen(world_, anchor),
                                 std::max(size * scale_, kMinTextPixels), color, align, clip_, outline});
    }
    void Icon(ButtonIcon icon, glm::vec2 centre, float size, const glm::vec4& color, const glm::vec4& under) {
        shapes_.push_back(
            UiIcon{icon, Canvas::DesignToScreen(world_, centre), size * scale_, color, clip_, under});
    }
    // Shapes from now on show only within the canvas's safe area, or, with false, anywhere on the screen.
    void ClipToSafeArea(bool clip) { clip_ = clip ? std::optional(Canvas::SafeArea(world_)) : std::nullopt; }
    // The whole screen, whatever its shape and whatever the clip.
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

// The face of a button in its state: lighter under the desktop's mouse, darker while held, sunk while
// pressed.
void LayOutButton(const Ui* ui, const Button& button, glm::vec2 at, DesignPainter& paint) {
    const float depth = ui ? ui->PressDepth(button) : 0.0f;
    glm::vec4 face = button.color;
    if (ui && ui->hovered() == &button)
        face = Luminance(face) > 0.8f ? Mix(face, palette::kAccent, 0.35f) : Mix(face, kWhite, 0.2f);
    if (ui && ui->held() == &button) face = Mix(face, palette::kInk, 0.18f);
    const glm::vec2 size = button.size * (1.0f - kPressShrink * depth);
    const float radius = CornerRadius(size);
    paint.Rect(at - glm::vec2(0.0f, kShadowDrop * (1.0f - depth)), size, kShadow, radius);
    if (ui && ui->focused() == &button)
        paint.Rect(at, size + glm::vec2(kFocusBorder * 2.0f), palette::kAccent, radius + kFocusBorder);
    paint.Rect(at, size, face, radius);
    if (button.icon != ButtonIcon::None) {
        paint.Icon(button.icon, at, std::min(size.x, size.y) * 0.56f, button.textColor, face);
    } else {
        paint.Text(button.text, at, button.fontSize * (1.0f - kPressShrink * depth), button.textColor);
    }
}

// Panels, then buttons, then labels of each object, objects in drawing order. A modal panel dims the whole
// window before it is drawn, so that what it covers stays out of the way even beyond the design rectangle.
// True when a modal panel was among them.
bool LayOutElements(const World& world, const std::vector<GameObject*>& objects, DesignPainter& paint) {
    const auto* ui = world.FindService<Ui>();
    bool modal = false;
    for (GameObject* object : objects) {
        glm::vec2 at = Canvas::DesignPosition(object->transform());
        for (Panel* panel : object->GetComponents<Panel>()) {
            if (!panel->isActiveAndEnabled()) continue;
            if (panel->modal) paint.Cover(palette::kDim);
            modal |= panel->modal;
            if (panel->color.a > 0.0f) paint.Rect(at, panel->size, panel->color, panel->radius);
        }
        for (Button* button : object->GetComponents<Button>()) {
            if (button->isActiveAndEnabled()) LayOutButton(ui, *button, at, paint);
        }
        for (TextLabel* label : object->GetComponents<TextLabel>()) {
            if (label->isActiveAndEnabled())
                paint.Text(label->text, at, label->fontSize, label->color, label->align);
        }
    }
    return modal;
}

// The screen beyond the 3D view, where a camera keeps its design aspect: a frame of the game's night, its
// inner edge lit, rather than bare black.
void LayOutBands(World& world, DesignPainter& paint) {
    const int width = world.screenWidth, height = world.screenHeight;
    std::optional<glm::ivec4> view;
    for (const Camera* camera : Camera::InDrawOrder(world)) {
        if (camera->cullingMask == 0) continue;
        glm::ivec4 r = camera->PixelRect(width, height);
        glm::ivec4 box(r.x, r.y, r.x + r.z, r.y + r.w);
        view = view ? glm::ivec4(glm::min(glm::ivec2(*view), glm::ivec2(box)),
                                 glm::max(glm::ivec2(view->z, view->w), glm::ivec2(box.z, box.w)))
                    : box;
    }
    if (!view) return;
    const glm::vec2 lo(static_cast<float>(view->x), static_cast<float>(view->y));
    const glm::vec2 hi(static_cast<float>(view->z), static_cast<float>(view->w));
    const glm::vec2 screen(static_cast<float>(width), static_cast<float>(height));
    auto band = [&](glm::vec2 min, glm::vec2 max) {
        if (max.x - min.x < 1.0f || max.y - min.y < 1.0f) return;
        // The blend runs over the whole screen's height, so that bands on either side match.
        const float top = max.y / screen.y, bottom = min.y / screen.y;
        paint.shapes().push_back(UiRect{min, max, Mix(palette::kNight, palette::kDusk, 1.0f - top),
                                        std::nullopt, 0.0f,
                                        Mix(palette::kNight, palette::kDusk, 1.0f - bottom)});
    };
    band({0.0f, 0.0f}, {lo.x, screen.y});
    band({hi.x, 0.0f}, {screen.x, screen.y});
    band({lo.x, hi.y}, {hi.x, screen.y});
    band({lo.x, 0.0f}, {hi.x, lo.y});
    const float e = kBandEdgePixels;
    auto edge = [&](glm::vec2 min, glm::vec2 max) { paint.shapes().push_back(UiRect{min, max, kBandEdge}); };
    if (lo.x >= e) edge({lo.x - e, lo.y}, {lo.x, hi.y});
    if (screen.x - hi.x >= e) edge({hi.x, lo.y}, {hi.x + e, hi.y});
    if (lo.y >= e) edge({lo.x, lo.y - e}, {hi.x, lo.y});
    if (screen.y - hi.y >= e) edge({lo.x, hi.y}, {hi.x, hi.y + e});
}

void LayOutFade(World& world, DesignPainter& paint) {
    auto* fade = world.FindService<ScreenFade>();
    if (fade && fade->overlay().a > 0.0f) paint.Cover(fade->overlay());
}

bool LayOutDialog(World& world, DesignPainter& paint) {
    auto* dialog = world.FindService<ConfirmDialog>();
    return dialog && dialog->root() && LayOutElements(world, Canvas::Subtree(*dialog->root()), paint);
}

// An open menu or the dialog has the screen to itself: the banner waits beneath it.
void LayOutAds(World& world, DesignPainter& paint, bool covered) {
    auto* ads = world.FindService<AdClient>();
    if (!ads) return;
    glm::vec2 screen = paint.DesignScreen();
    glm::vec2 centreOffset = screen * 0.5f;
    const HouseAd& ad = ads->houseAd;
    for (const AdBanner* banner : covered ? std::vector<const AdBanner*>{} : ads->ShownBanners()) {
        ScreenRect frame = banner->FrameOn(screen);
        glm::vec2 centre = frame.origin + frame.size * 0.5f - centreOffset;
        paint.Rect(centre, frame.size, kAdCardColor);
        paint.Text(ad.name, centre + glm::vec2(0.0f, 11.0f), 20.0f, kAdCardTextColor);
        paint.Text(ad.line, centre - glm::vec2(0.0f, 12.0f), 17.0f, kAdCardTextColor);
    }
    if (ads->ShownInterstitial()) {
        paint.Cover(kAdColor);
        paint.Rect(glm::vec2(0.0f), kAdCardSize, kAdCardColor);
        paint.Text(ad.name, {0.0f, 60.0f}, 44.0f, kAdCardTextColor);
        paint.Text(ad.line, {0.0f, -10.0f}, kAdTextSize, kAdCardTextColor);
        // Any press closes the ad; the button shows players where.
        glm::vec2 close = kAdCardSize * 0.5f - glm::vec2(kAdCloseSize * 0.5f + 8.0f);
        paint.Rect(close, glm::vec2(kAdCloseSize), kAdCloseColor, kAdCloseSize * 0.5f);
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
    paint.Rect(close, glm::vec2(kAdCloseSize), kAdCloseColor, kAdCloseSize * 0.5f);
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
    LayOutBands(world, paint);
    // What waits beyond the design rectangle to slide in stays hidden in the bars, as on a design-sized
    // screen.
    paint.ClipToSafeArea(true);
    bool covered = LayOutElements(world, Canvas::DrawOrder(world), paint);
    paint.ClipToSafeArea(false);
    LayOutFade(world, paint);
    paint.ClipToSafeArea(true);
    covered |= LayOutDialog(world, paint);
    paint.ClipToSafeArea(false);
    LayOutAds(world, paint, covered);
    LayOutServicesScreen(world, paint);
    LayOutDebugOverlay(world, paint);
    return shapes;
}

}  // namespace engine
