/*
 * Carries out the main screen's button commands on state reached through the controller; the class
 * keeps no flags of its own. Commands return early when their target is missing, and many also
 * during a stroke, while the engine is blocked or in geomode. The glow and symmetry toggles flip
 * the button first and copy its selected state into the paint view's properties. The justErased
 * flag ties clear, undo and the bin's picture together.
 */
#include "app/MainCommands.h"

#include "app/GeometryModeStandIn.h"
#include "app/MainToolColumn.h"
#include "app/RodozidiViewController.h"
#include "menus/MyMenuContainer.h"
#include "paint/render/PaintViewEngine.h"
#include "paint/replay/PaintDocumentStore.h"
#include "pen/preview/StrokePreview.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/UserDefaults.h"
#include "platform/core/Log.h"

namespace rodozidi {

MainCommands::MainCommands(RodozidiViewController& controller, GeometryModeStandIn& geometry)
    : m_c(controller), m_geometry(geometry)
{
}

bool MainCommands::inStroke() const { return m_c.myPaintView && m_c.myPaintView->properties().inStroke; }

// Without a paint view nothing counts as blocked, so callers test for the view or the store
// themselves.
bool MainCommands::blocked() const { return m_c.myPaintView && m_c.myPaintView->properties().fullBlock; }

bool MainCommands::justErased() const { return m_c.justErased; }

void MainCommands::showTrash(bool full)
{
    // The flag changes even when the button is gone, because clear() decides by the flag and not
    // by the picture.
    m_c.justErased = full;
    if (auto trash = m_c.TrashButton.lock())
        trash->setImage(Image::named(full ? "TrashFull.png" : "Trash.png"), ControlState::Normal);
}

void MainCommands::clear()
{
    if (!m_c.myPaintView)
        return;
    // Two presses make a round trip: the first clears and sets justErased, the second lands here,
    // calls undo and shows the empty bin.
    if (m_c.justErased) {
        undo();
        showTrash(false);
        return;
    }
    const PaintViewProperties& p = m_c.myPaintView->properties();
    if (p.animating || p.fullBlock || p.geomode)
        return;
    m_c.myPaintView->externalClear();
    showTrash(true);
}

void MainCommands::emptyTrashSymbol()
{
    // Gives up taking the clearing back without undoing anything, so the next clear() clears
    // again.
    if (m_c.justErased)
        showTrash(false);
}

void MainCommands::undo()
{
    if (inStroke() || !m_c.store)
        return;
    m_c.store->undo();
}

void MainCommands::redo()
{
    if (inStroke() || !m_c.store)
        return;
    m_c.store->redo();
}

void MainCommands::glow(Button* sender)
{
    if (inStroke() || !sender)
        return;
    UserDefaults::standard().setBool("didGlow", true);
    sender->setSelected(!sender->isSelected());
    if (m_c.myPaintView)
        m_c.myPaintView->properties().glow = sender->isSelected();
    if (m_c.strokePreview) {
        m_c.strokePreview->setGlow(sender->isSelected());
        m_c.strokePreview->redraw();
    }
    m_geometry.redrawGeoMode();
}

void MainCommands::symmetriesOnOff(Button* sender)
{
    // The checks come before the flip, so a refused press leaves the button and showSymmetries as
    // they were.
    if (!sender || !m_c.myPaintView || blocked() || inStroke())
        return;
    sender->setSelected(!sender->isSelected());
    m_c.myPaintView->properties().showSymmetries = sender->isSelected();
    if (m_c.store)
        m_c.store->redraw();
}

void MainCommands::configure()
{
    if (inStroke() || (m_c.myPaintView && m_c.myPaintView->properties().geomode))
        return;
    if (m_c.menuContainer)
        m_c.menuContainer->toolsPressed();
}

void MainCommands::replay()
{
    if (!m_c.store || blocked() || inStroke())
        return;
    logDebug("REPLAY");
    // The store's replay closes the tools tab itself (through its master's
    // configure), so the canvas is free.
    m_c.store->replay();
}

void MainCommands::colors()
{
    if (inStroke() || (m_c.myPaintView && m_c.myPaintView->properties().geomode))
        return;
    if (m_c.menuContainer)
        m_c.menuContainer->colorPressed();
}

bool MainCommands::eraseMode() const
{
    return m_c.toolColumn && m_c.toolColumn->buttons().eraser && m_c.toolColumn->buttons().eraser->isSelected();
}

// The mode is held twice, as the button's selected state that eraseMode() reads and as the paint
// view's property, so both are reset together.
void MainCommands::eraseModeOff()
{
    if (!m_c.toolColumn || !m_c.toolColumn->buttons().eraser)
        return;
    Button& eraser = *m_c.toolColumn->buttons().eraser;
    eraser.setSelected(false);
    eraser.setAlpha(0.5);
    eraser.setNeedsDisplay();
    if (m_c.myPaintView)
        m_c.myPaintView->properties().eraseMode = false;
}

void MainCommands::rotateLayers()
{
    if (m_c.toolColumn)
        m_c.toolColumn->rotateLayerChoice();
}

void MainCommands::setBackColor(const Color& colour)
{
    if (m_c.myPaintView)
        m_c.myPaintView->setBackColor(colour);
}

void MainCommands::setBackTexture(int texture)
{
    if (m_c.myPaintView)
        m_c.myPaintView->setTexture(texture);
}

} // namespace rodozidi
