/*
 * Runs the star-rating popup from the offer to the store page. Show checks the stored flags,
 * activates the object and resets the windows. A star click goes through SelectStar, which either
 * submits and opens the store or swaps to the improvement window, whose button submits instead.
 * Submit raises onComplete(true) and sets the done flag that stops later offers.
 */
#include "sdk/ui/KXRatePopup.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/services/AppServices.h"
#include "sdk/storage/ADataManager.h"

namespace Karvex::Corevane {

// Runs on the popup's first activation (usually inside Show), before Show sets its own value.
void KXRatePopup::Awake() {
    InitPopup(-1);
    InitButtons();
}

void KXRatePopup::InitPopup(int value) {
    if (_starsWindow)
        _starsWindow->SetActive(true);
    if (_improvementWindow)
        _improvementWindow->SetActive(false);
    // Passes submit = false, as this only paints the stars. With the default initialValue of -1 no
    // star is filled.
    SelectStar(value < 0 ? initialValue : value, false);
}

// Adds listeners without clearing old ones, so a second call would make each click act twice.
void KXRatePopup::InitButtons() {
    // Closing leaves the done flag alone, so the popup can be offered again unless showOnce is
    // set.
    if (engine::Button* close = _bStarClose.Get())
        close->onClick.AddListener([this] {
            Hide();
            onComplete.Raise(false);
        });
    if (engine::Button* submit = _bImprovementSubmit.Get())
        submit->onClick.AddListener([this] {
            Hide();
            Submit();
        });
    for (size_t i = 0; i < _bStars.size(); ++i)
        if (engine::Button* star = _bStars[i].button.Get())
            star->onClick.AddListener([this, i] { SelectStar(static_cast<int>(i), true); });
}

void KXRatePopup::Show(int value) {
    if (GetRatePopupDone() || (showOnce && GetRatePopupShown()))
        return;
    // Activation comes first because it may run Awake, whose InitPopup(-1) would otherwise
    // overwrite the requested value.
    gameObject().SetActive(true);
    InitPopup(value);
    SetRatePopupShown(true);
}

void KXRatePopup::SelectStar(int index, bool submit) {
    // Index 2 fills stars 0, 1 and 2 and empties the rest.
    for (size_t j = 0; j < _bStars.size(); ++j)
        if (engine::Image* image = _bStars[j].image.Get())
            image->SetSprite(static_cast<int>(j) <= index ? _iStar : _iEmptyStar);
    if (!submit)
        return;
    // The index counts from 0 and the threshold from 1. With a threshold of 4, index 2 (three
    // stars) opens the improvement window and index 3 (four stars) goes on to the store.
    if (index < minValueForRedirect - 1) {
        if (_improvementWindow)
            _improvementWindow->SetActive(true);
        if (_starsWindow)
            _starsWindow->SetActive(false);
        return;
    }
    // The rating is recorded before the store is tried, so it stands even if the page fails to
    // open.
    Submit();
    Hide();
    OpenStorePage();
}

void KXRatePopup::Submit() {
    if (_starsWindow)
        _starsWindow->SetActive(false);
    // Listeners run before the done flag is stored.
    onComplete.Raise(true);
    SetRatePopupDone(true);
}

std::string KXRatePopup::StoreUrl() {
    return "market://details?id=" + engine::Application::Identifier();
}

void KXRatePopup::OpenStorePage() {
    engine::AppServices* services = engine::AppServices::Current();
    if (!services || !services->links().Open(StoreUrl()))
        engine::Log::Error("[Corevane] could not open the store page " + StoreUrl(), this);
}

void KXRatePopup::Hide() {
    gameObject().SetActive(false);
}

bool KXRatePopup::GetRatePopupShown() {
    return ADataManager::GetBool(RATE_POPUP_SHOWN);
}
void KXRatePopup::SetRatePopupShown(bool shown) {
    ADataManager::SetBool(RATE_POPUP_SHOWN, shown);
}
bool KXRatePopup::GetRatePopupDone() {
    return ADataManager::GetBool(RATE_POPUP_DONE);
}
void KXRatePopup::SetRatePopupDone(bool done) {
    ADataManager::SetBool(RATE_POPUP_DONE, done);
}

void KXRatePopup::StarButton::Register(engine::TypeRegistry& r) {
    r.Record<KXRatePopup::StarButton>("KXRatePopup.StarButton")
        .Field("image", &KXRatePopup::StarButton::image)
        .Field("button", &KXRatePopup::StarButton::button);
}

void KXRatePopup::Register(engine::TypeRegistry& r) {
    r.Component<KXRatePopup>("KXRatePopup")
        .Field("_starsWindow", &KXRatePopup::_starsWindow)
        .Field("_bStars", &KXRatePopup::_bStars)
        .Field("_bStarClose", &KXRatePopup::_bStarClose)
        .Field("_improvementWindow", &KXRatePopup::_improvementWindow)
        .Field("_bImprovementSubmit", &KXRatePopup::_bImprovementSubmit)
        .Field("_iEmptyStar", &KXRatePopup::_iEmptyStar)
        .Field("_iStar", &KXRatePopup::_iStar)
        .Field("initialValue", &KXRatePopup::initialValue)
        .Field("minValueForRedirect", &KXRatePopup::minValueForRedirect)
        .Field("showOnce", &KXRatePopup::showOnce);
}

} // namespace Karvex::Corevane
