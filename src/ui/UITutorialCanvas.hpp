#pragma once
#include "platform/scene/Component.hpp"

// The how-to-play carousel shown when a new game starts, and three hint overlays the layout
// may open. Shows and hides child wrappers, so it keeps running while hidden.
class UITutorialCanvas : public engine::Component {
public:
    int page = 0;
    bool isCarousel = false;

    void showTutorialCarousel();
    void actionCarousel();
    void skipCarousel();
    void hideTutorialCarousel();

    void showTutorial01();
    void showTutorial02();
    void showTutorial03();
    void hideTutorial1();
    void hideTutorial2();
    void hideTutorial3();

private:
    void render();
    void sizeHintsAlike();
    void showHint(const char* overlay);
    void setActive(const char* path, bool on);
};
