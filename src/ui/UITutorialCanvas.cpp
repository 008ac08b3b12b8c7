/*
 * Runs a three-page carousel and opens or closes three hint overlays, all by switching child nodes
 * found by path. The page number drives the carousel: showTutorialCarousel() sets it to 0,
 * actionCarousel() raises it, and render() turns it into dots, button label, title and picture.
 * The hints don't use the page; before one opens, the three messages are told of each other's text
 * so they can share a size.
 */
#include "ui/UITutorialCanvas.hpp"

#include <string>
#include <vector>

#include "master/StringMasterManager.hpp"
#include "master/StringWrapper.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "presentation/SpriteFinder.hpp"
#include "rules/Pallet.hpp"

namespace {
// The header and key go together to StringWrapper::get(), and the sprite is a name for
// SpriteFinder.
struct Page {
    const char* header;
    const char* key;
    const char* sprite;
};
constexpr Page kPages[] = {
    {"Get all dogs!", "TUTORIAL_PAGE_GET_ALL_DOGS", "Sprites/howtoplay_01"},
    {"Merge dogs!", "TUTORIAL_PAGE_MERGE_DOGS", "Sprites/howtoplay_02"},
    {"Tap fast button!", "TUTORIAL_PAGE_TAP_FAST", "Sprites/howtoplay_03"},
};
// Must stay the index of the last entry of kPages: three pages make it 2. The button label, the
// closing step and the bounds check in render() all depend on it, so a new page needs this raised
// as well.
constexpr int kLastPage = 2;
// Child names of the overlays, used to collect their messages for sizing. The show and hide
// methods spell the same names out themselves.
constexpr const char* kHints[] = {"Tutorial1", "Tutorial2", "Tutorial3"};

// Gives null both when the path leads nowhere and when the node lacks the component. The root
// itself must not be null.
template <class T>
T* at(engine::SceneNode* root, const char* path) {
    engine::SceneNode* n = root->find(path);
    return n ? n->getComponent<T>() : nullptr;
}
}  // namespace

void UITutorialCanvas::setActive(const char* path, bool on) {
    if (engine::SceneNode* n = node()->find(path)) n->setActive(on);
}

// The page goes back to 0 before drawing, since closing the carousel leaves it wherever it stood.
void UITutorialCanvas::showTutorialCarousel() {
    setActive("Carousel", true);
    page = 0;
    render();
    isCarousel = true;
}

// Safe to call with the page one past the end: dots and button are drawn first, then the bounds
// check stops it before kPages is indexed.
void UITutorialCanvas::render() {
    engine::SceneNode* carousel = node()->find("Carousel");
    if (!carousel) return;
    setActive("Carousel/SkipButton", true);
    if (engine::SceneNode* pager = carousel->find("Pager")) {
        // Dot i stands for page i, so the pager's children must be in page order. The one matching
        // the page is green and the others white.
        for (size_t i = 0; i < pager->childCount(); ++i)
            if (auto* dot = pager->child(i)->getComponent<engine::Image>())
                dot->color = static_cast<int>(i) == page ? Tumblepaw::Pallet::toColor("#67AF63")
                                                         : engine::Color::white();
    }
    // Pages 0 and 1 show NEXT, page 2 shows OK.
    if (engine::SceneNode* ok = carousel->find("OKButton"))
        if (auto* label = ok->getComponentInChildren<engine::Text>(true))
            label->text = page < kLastPage ? Tumblepaw::StringWrapper::get("NEXT", "TUTORIAL_NEXT")
                                           : Tumblepaw::StringWrapper::get("OK", "COMMON_OK");
    // Reached with page 3 after the final OK, because actionCarousel() draws once more after
    // closing.
    if (page < 0 || page > kLastPage) return;
    const Page& p = kPages[page];
    if (auto* t = at<engine::Text>(carousel, "HeaderLabel")) {
        t->text = Tumblepaw::StringWrapper::get(p.header, p.key);
        // One title size across the pages, so a page never looks smaller than the one before.
        t->alsoShows.clear();
        // Holds the titles of all pages, the current one included. The list is emptied first, or
        // it would grow with each draw.
        for (const Page& other : kPages)
            t->alsoShows.push_back(Tumblepaw::StringWrapper::get(other.header, other.key));
    }
    // The header is in the player's language already; the second line would only repeat it.
    if (auto* t = at<engine::Text>(carousel, "HeaderLabelLocal")) {
        t->text.clear();
        t->node()->setActive(false);
    }
    if (auto* img = at<engine::Image>(carousel, "Image")) {
        auto sprite = Tumblepaw::SpriteFinder::getSprite(p.sprite);
        // A sprite that isn't found clears the name, so the previous page's picture isn't kept
        // under a new title.
        img->sprite = sprite ? sprite->path : "";
    }
}

// Works from the page shown before the tap. From 0 it moves to 1 and from 1 to 2; on page 2 the
// carousel closes and the page becomes 3, which render() tolerates.
void UITutorialCanvas::actionCarousel() {
    int before = page++;
    if (before >= kLastPage) hideTutorialCarousel();
    render();
}

void UITutorialCanvas::skipCarousel() {
    hideTutorialCarousel();
}

void UITutorialCanvas::hideTutorialCarousel() {
    setActive("Carousel", false);
    isCarousel = false;
}

void UITutorialCanvas::sizeHintsAlike() {
    // The balloons are alike and open one at a time: each message takes the size of the one
    // needing the smallest, so the hints read as one set.
    std::vector<engine::Text*> messages;
    // Overlays without a message are left out, so the list may hold fewer than three.
    for (const char* overlay : kHints)
        if (auto* t = at<engine::Text>(node(), (std::string(overlay) + "/Backdrop/Message").c_str()))
            messages.push_back(t);
    // Takes the texts as they read now, which is why this runs again each time a hint opens. With
    // three messages, each one lists the other two.
    for (engine::Text* t : messages) {
        t->alsoShows.clear();
        for (const engine::Text* other : messages)
            if (other != t) t->alsoShows.push_back(other->text);
    }
}

// Opens an overlay and sets its pointing hand sliding. An overlay without a hand is still shown.
void UITutorialCanvas::showHint(const char* overlay) {
    sizeHintsAlike();
    setActive(overlay, true);
    engine::SceneNode* hand = node()->find(std::string(overlay) + "/Images/Hand");
    if (!hand) return;
    // Hiding a hint doesn't stop its slide, so one from an earlier opening is ended here before a
    // new one starts on the same hand.
    engine::Tween::kill(hand);
    engine::Tween::localMoveX(hand, -65, 2.5f)
        .ease(engine::Ease::OutExpo)
        .loops(-1, engine::LoopType::Restart);
}

void UITutorialCanvas::showTutorial01() {
    showHint("Tutorial1");
}
// Opens without going through showHint(), so no hand is animated here.
void UITutorialCanvas::showTutorial02() {
    sizeHintsAlike();
    setActive("Tutorial2", true);
}
void UITutorialCanvas::showTutorial03() {
    showHint("Tutorial3");
}
void UITutorialCanvas::hideTutorial1() {
    setActive("Tutorial1", false);
}
void UITutorialCanvas::hideTutorial2() {
    setActive("Tutorial2", false);
}
void UITutorialCanvas::hideTutorial3() {
    setActive("Tutorial3", false);
}

namespace {
// Makes the carousel steps and the hint switches callable by name. render() and the sizing are
// left out, as the listed operations call them when needed.
const bool registered = engine::ComponentRegistry::instance()
                            .add<UITutorialCanvas>("UITutorialCanvas")
                            .op("showTutorialCarousel", &UITutorialCanvas::showTutorialCarousel)
                            .op("actionCarousel", &UITutorialCanvas::actionCarousel)
                            .op("skipCarousel", &UITutorialCanvas::skipCarousel)
                            .op("hideTutorialCarousel", &UITutorialCanvas::hideTutorialCarousel)
                            .op("showTutorial01", &UITutorialCanvas::showTutorial01)
                            .op("showTutorial02", &UITutorialCanvas::showTutorial02)
                            .op("showTutorial03", &UITutorialCanvas::showTutorial03)
                            .op("hideTutorial1", &UITutorialCanvas::hideTutorial1)
                            .op("hideTutorial2", &UITutorialCanvas::hideTutorial2)
                            .op("hideTutorial3", &UITutorialCanvas::hideTutorial3)
                            .done();
}
