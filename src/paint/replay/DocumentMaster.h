// What the document store (replay, undo, redraw, loading, the recovery
// offer) needs of the main view controller. Every operation has a harmless
// default, so a program without the controller's panels (the launcher, the
// tests) still loads and replays; what the engine itself must take from a
// loaded document is applied by the loader, not here.
#pragma once

#include "paint/document/DocumentReaderPort.h"

#include <memory>

namespace rodozidi {

class DynamicPen;
class Slider;
class View;

class DocumentMaster {
public:
    virtual ~DocumentMaster() = default;

    // The user's dynamic pen; null before it is made.
    virtual DynamicPen* dynamicPen() { return nullptr; }
    // The trash button shows an empty bin again.
    virtual void emptyTrashSymbol() {}
    // Shape editing is left (undo while a shape is edited).
    virtual void exitGeoMode() {}

    // --- loading
    // The controls of a fresh document (design mode off, all groups shown).
    virtual void likeADaisy() {}
    // The local-symmetry panel goes; the engine's flag is cleared by the loader.
    virtual void turnOffLocalSym() {}
    // The controls follow a loaded document's symmetry
    // (setGroup:Color:Sphere:RosetteMir:RosetteN:SquareRosette:Texture:).
    virtual void showDocumentSymmetry(const GroupHandOff& /*handOff*/) {}
    virtual void setShear(double /*shear*/) {}
    virtual void setSqueeze(double /*squeeze*/) {}
    virtual void switchToDesignMode() {}
    virtual void switchFromDesignMode() {}
    // The tools page's update and the effects page's adaptToData and
    // updateGravityAnimation.
    virtual void toolUpdate() {}
    virtual void adaptToData() {}
    virtual void updateGravityAnimation() {}

    // --- egg view (the group file's "RodureN" and "EggDD")
    virtual bool reallyEgg() const { return false; }
    virtual void setReallyEgg(bool /*egg*/) {}

    // --- mode controls the symmetry engine calls back
    virtual void selGroupNr(int /*group*/) {}
    virtual void designGroupFilter(int /*designGrid*/) {}
    virtual void enableDesignMode() {}
    virtual void disableDesignMode() {}

    // --- screens
    // The view the tablet's recovery dialog is placed on (the controller's
    // root view); null: the paint view's parent.
    virtual std::shared_ptr<View> rootView() { return nullptr; }
    // The controller's slider style, given to the film-speed slider.
    virtual void prepareSlider(Slider& /*slider*/) {}
    // The tools tab closes (the film command frees the canvas).
    virtual void configure() {}
};

} // namespace rodozidi
