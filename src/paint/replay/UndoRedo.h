// Undo takes the last stroke off the document and redo puts it back; undo
// also brings back a drawing that was just cleared. The picture follows from
// the layer backups of the undo ring while it holds valid ones, else from a
// silent full replay; redo replays the one stroke with its own pen and
// settings and then gives the user's back. Every undone stroke adds one
// "Undo!" line to the journal, a redone one its stroke entry again.
#pragma once

namespace rodozidi {

class PaintDocumentStore;

class UndoRedo {
public:
    explicit UndoRedo(PaintDocumentStore& store) : m_store(store) {}

    void undo();
    void redo();

private:
    // Brings back the drawing of the last clear (undo right after a clear).
    void bringBackCleared();
    // The ring restore, or the silent replay when the ring has run out;
    // false when the replay finishes the undo.
    bool restorePicture();
    // The common end: clear when empty, design-mode check, thumbnail (Metal).
    void finishUndo();

    PaintDocumentStore& m_store;
};

} // namespace rodozidi
