// What the journal writer needs of the paint engine: its settings, its
// stroke list, its busy flags and the thumbnail picture.
#pragma once

#include "paint/document/DocumentSettings.h"
#include "paint/document/StrokeRecord.h"

#include <QImage>

#include <vector>

namespace rodozidi {

// groupSettings, designDefault, whoAmI and strokes are also called from the
// engine's work queue (the group file at the end of a redraw).
class DocumentJournalHost {
public:
    virtual ~DocumentJournalHost() = default;

    // The group file's values now (the design flag is filled in by the writer).
    virtual GroupSettings groupSettings() = 0;
    // The user default "design".
    virtual bool designDefault() = 0;
    // Names the drawing's symmetry; with design YES also switches design mode.
    virtual void whoAmI(bool design) = 0;
    // The document, read by the writers only.
    virtual const std::vector<StrokeRecord>& strokes() = 0;

    virtual bool redrawInProcess() = 0;
    virtual bool showSphere() = 0;
    virtual bool animating() = 0;
    // The thumbnail of the drawing (glToUIImageThumb, or the sphere variant
    // with hypTumb set while the sphere view is shown); null when there is none.
    virtual QImage thumbnailPicture() = 0;
    virtual void relayout() = 0;

    // Shows the recovery offer (initStorageFile found a drawing).
    virtual void requestForRecover() = 0;
};

} // namespace rodozidi
