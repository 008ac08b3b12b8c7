#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "core/SingletonService.hpp"
#include "platform/ui/DebugPanel.hpp"
#include "presentation/InputGesture.hpp"

// A small drag-and-flick dispatcher: tracks one pointer, keeps a short trace of its positions
// and hands press, drag, release and flick to the first interested gesture.
class InputGestureManager : public Quillon::SingletonService<InputGestureManager> {
public:
    std::vector<InputGesture*> gestures;  // kept sorted by Order, ascending
    GestureInfo gestureInfo;
    bool IsTrace = true;
    std::deque<engine::Vec3> tracePositionQueue;
    std::deque<float> traceTimeQueue;
    int32_t TraceQueryCount = 20;
    InputGesture* processingGesture = nullptr;
    bool showDebug = false;
    // Phones track fingers; the desktop follows the mouse, which the first finger also drives.
    bool readTouch = false;

    void RegisterGesture(InputGesture* gesture);
    bool UnregisterGesture(InputGesture* gesture);

    void awake() override;
    void onEnable() override;
    void update() override;
    // Draws the debug overlay while showDebug is set.
    void lateUpdate() override;

    // position[end] - position[start] over the queued trace; zero for an empty trace.
    engine::Vec3 traceVector(int startOffset, int endOffset) const;
    // The lines of the debug overlay, in order.
    std::vector<std::string> debugLines() const;

private:
    // Gestures that are components leave with them: their entries are dropped once destroyed.
    void pruneDestroyed();
    engine::Ref<engine::DebugPanel> debugPanel_;
    struct Owner {
        bool isComponent;
        engine::Ref<engine::Component> ref;
    };
    std::vector<Owner> owners_;  // parallel to gestures
    bool readPointer();
    void doDown();
    void doDrag();
    void doUp();
    void appendTrace();
    void updateDrag();
};
