// The main screen's side of the tool column: the views, flags and commands
// the column (tablets) and the phone's tool panel ask for, and the app's own
// answers to the column's buttons (layers, eraser, the sphere's and egg's
// state as the rest of the screen reads it).
#pragma once

#include "modes/ToolColumn.h"
#include "modes/ToolColumnHost.h"
#include "paint/geometry/GeometryMaster.h"

#include <memory>

namespace rodozidi {

class RodozidiViewController;

class MainToolColumn final : public ToolColumnHost, public GeometryMaster {
public:
    // Where the sphere panel moves the colour-variant buttons, out of the way.
    static constexpr Point kVariantsAside { 300, 0 };

    explicit MainToolColumn(RodozidiViewController& controller);

    ToolColumn& column() { return *m_column; }
    ToolButtons& buttons() { return m_column->buttons(); }
    View* columnView() { return buttons().column.get(); }
    // The colour-variant buttons, each once, in variant order (empty until built).
    const std::vector<std::shared_ptr<Button>>& variantButtons() { return buttons().variantList; }

    // The tablet column, its layer choice showing the paint view's layer.
    void prepareTablet();
    // The phone's panel takes the mode controls' local-symmetry button.
    void preparePhonePanel();
    // Shows the column (phones: the tool panel, with the bulb's flash when
    // asked) and selects the button that toggles it.
    void showProMenu(bool flash);
    // The tools button's action.
    void showPro(Button* sender);
    // Layer button n (1 to 3) selected and the paint view on layer n - 1.
    void selectLayer(int n);
    void rotateLayerChoice();
    void toggleEraser();
    // A solid (or the egg) on the canvas and its button selected.
    void showSphereView(int sphereType, int group);
    // Sphere and egg off: their buttons unselected, the egg grid hidden.
    void clearViewModes();

    // --- ToolColumnHost
    View* controlsView() override;
    View* rootView() override;
    View* colorSwitch() override;
    View* questionmark() override;
    View* dynArrowContainer() override;
    View* hueMark() override;
    View* tipArrowHolder() override;
    View* uiBox() override;
    View* switchBox() override;
    Rect uiBoxFrame() override;
    Rect switchBoxFrame() override;
    ModeControls* modeControls() override;
    bool portrait() const override;
    bool presetViewShowing() const override;
    bool inStroke() const override;
    int brushType() const override;
    int nibType() const override;
    int paintViewGroup() const override;
    void adaptMenuContainer() override;
    void turnOffGeo() override;
    void hideMenu() override;
    void addGeometryButton() override;
    void removeGeometryButton() override;
    void setProOri(const AffineTransform& transform) override;
    void clearBlockTipMove() override;
    void enableSphere() override;
    void toolAction(ToolAction action) override;
    void nibDrag(NibDrag phase, NibButton& nib, Point location) override;
    View* menuBrushTab() override;

    // The column's sphere and egg buttons and the screen's flags follow the sphere mode.
    void syncSphereButtons();

private:
    // A closed column, slid off the screen's edge, takes no touches.
    void followShown();
    void selectBrush(int slot);

    RodozidiViewController& m_c;
    std::unique_ptr<ToolColumn> m_column;
};

} // namespace rodozidi
