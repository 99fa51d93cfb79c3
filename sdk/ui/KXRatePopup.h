#pragma once

// The control headers below use these types in inline members.
#include "engine/assets/Sprite.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextBase.h"
#include "engine/ui/ToggleGroup.h"
#include "sdk/core/BaseManager.h"

#include <memory>
#include <vector>

namespace engine {
class TypeRegistry;
}

namespace Karvex::Corevane {

// The star-rating popup of the game scene. A rating from minValueForRedirect up thanks the player
// and opens the store page; a lower one opens the improvement window. Two persisted flags stop it
// once the player rated (and, with showOnce, after its first appearance).
class KXRatePopup : public BaseManager {
public:
    // One star: its image and its button.
    struct StarButton {
        engine::Ref<engine::Image> image;
        engine::Ref<engine::Button> button;

        // Declares the serialised fields; the module's registration calls it.
        static void Register(engine::TypeRegistry& registry);
    };

    // Persisted: the popup appeared once.
    static constexpr const char* RATE_POPUP_SHOWN = "RATE_POPUP_SHOWN";
    // Persisted: the player rated.
    static constexpr const char* RATE_POPUP_DONE = "RATE_POPUP_DONE";

    engine::Ref<engine::GameObject> _starsWindow;
    // The stars, left to right.
    std::vector<StarButton> _bStars;
    engine::Ref<engine::Button> _bStarClose;
    engine::Ref<engine::GameObject> _improvementWindow;
    engine::Ref<engine::Button> _bImprovementSubmit;
    std::shared_ptr<engine::Sprite> _iEmptyStar;
    std::shared_ptr<engine::Sprite> _iStar;
    // The star index shown first (-1: none).
    int initialValue = -1;
    // The lowest rating, counted from 1, that goes to the store.
    int minValueForRedirect = 4;
    // Offer the popup only once, rated or not.
    bool showOnce = false;
    // True when the player rated, false when the popup was closed.
    engine::Event<bool> onComplete;

    KXRatePopup() = default;
    ~KXRatePopup() override = default;

    void Awake() override;
    // Shows the stars window with `initialValue` filled (the field's value when negative).
    virtual void InitPopup(int initialValue = -1);
    // Wires the close, submit and star buttons.
    virtual void InitButtons();
    // Offers the popup unless the player rated, or it was shown before and showOnce is set.
    virtual void Show(int initialValue = -1);
    // Fills stars 0..index; with submit, redirects or opens the improvement window.
    virtual void SelectStar(int index, bool submit = true);
    // Records the rating and raises onComplete(true).
    virtual void Submit();
    // Opens the store page of the application.
    virtual void OpenStorePage();

    static bool GetRatePopupShown();
    static void SetRatePopupShown(bool shown);
    static bool GetRatePopupDone();
    static void SetRatePopupDone(bool done);
    // "market://details?id=" + the application identifier.
    static std::string StoreUrl();

    // Declares the serialised fields; the module's registration calls it.
    static void Register(engine::TypeRegistry& registry);

private:
    void Hide();
};

} // namespace Karvex::Corevane
