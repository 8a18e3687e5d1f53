// What the document store (replay, undo, redraw, loading, the recovery
// offer) needs of the main view controller. Every implementer answers each
// operation, a program without the controller's panels with an explicit
// nothing; the store also works with no master at all. What the engine itself
// must take from a loaded document is applied by the loader, not here.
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
    virtual DynamicPen* dynamicPen() = 0;
    // The trash button shows an empty bin again.
    virtual void emptyTrashSymbol() = 0;
    // Shape editing is left (undo while a shape is edited).
    virtual void exitGeoMode() = 0;

    // --- loading
    // The controls of a fresh document (design mode off, all groups shown).
    virtual void likeADaisy() = 0;
    // The local-symmetry panel goes; the engine's flag is cleared by the loader.
    virtual void turnOffLocalSym() = 0;
    // The controls follow a loaded document's symmetry
    // (setGroup:Color:Sphere:RosetteMir:RosetteN:SquareRosette:Texture:).
    virtual void showDocumentSymmetry(const GroupHandOff& handOff) = 0;
    virtual void setShear(double shear) = 0;
    virtual void setSqueeze(double squeeze) = 0;
    virtual void switchToDesignMode() = 0;
    virtual void switchFromDesignMode() = 0;
    // The tools page's update and the effects page's adaptToData and
    // updateGravityAnimation.
    virtual void toolUpdate() = 0;
    virtual void adaptToData() = 0;
    virtual void updateGravityAnimation() = 0;

    // --- egg view (the group file's "RodureN" and "EggDD"): the controller
    // holds the egg's density; the group file stores and restores it.
    virtual bool reallyEgg() const = 0;
    virtual void setReallyEgg(bool egg) = 0;
    virtual int eggRodureN() const = 0;
    virtual bool eggDoubleDense() const = 0;
    virtual void setEggRodureN(int n) = 0;
    virtual void setEggDoubleDense(bool dense) = 0;

    // --- mode controls the symmetry engine calls back
    virtual void selGroupNr(int group) = 0;
    virtual void designGroupFilter(int designGrid) = 0;
    virtual void enableDesignMode() = 0;
    virtual void disableDesignMode() = 0;

    // --- screens
    // The view the tablet's recovery dialog is placed on (the controller's
    // root view); null: the paint view's parent.
    virtual std::shared_ptr<View> rootView() = 0;
    // The controller's slider style, given to the film-speed slider.
    virtual void prepareSlider(Slider& slider) = 0;
    // The tools tab closes (the film command frees the canvas).
    virtual void configure() = 0;
};

} // namespace rodozidi
