// How the document store tells the person that their drawing is not safe on
// disk: one interface, a localised heading and text per failure. The shell
// shows them as an alert; until it does, the default writes them to the log.
#pragma once

#include <string>

namespace rodozidi {

struct DocumentFailure {
    // Keys of the localised heading and text that say what happened and
    // what it means for the drawing.
    const char* headKey;
    const char* textKey;
    // The file and the system's reason, for the log.
    std::string detail;
};

// The failures the store reports, by their text keys.
namespace DocumentFailureKeys {
inline constexpr const char* kNotSavedHead = "DrawingNotSavedHead";
inline constexpr const char* kDrawingNotSaved = "DrawingNotSaved";
inline constexpr const char* kNewDrawingNotStarted = "NewDrawingNotStarted";
inline constexpr const char* kEarlierDrawingNotKept = "EarlierDrawingNotKept";
inline constexpr const char* kEarlierDrawingUnreadable = "EarlierDrawingUnreadable";
inline constexpr const char* kPreviewNotSavedHead = "PreviewNotSavedHead";
inline constexpr const char* kPreviewNotSaved = "PreviewNotSaved";
} // namespace DocumentFailureKeys

class DocumentFailureReporter {
public:
    virtual ~DocumentFailureReporter() = default;
    // Called once per failure, not for every write that fails the same way;
    // may be called from the engine's work queue.
    virtual void documentFailed(const DocumentFailure& failure) = 0;
};

// One error line per failure with its localised heading and text.
class LogFailureReporter final : public DocumentFailureReporter {
public:
    void documentFailed(const DocumentFailure& failure) override;
    static LogFailureReporter& shared();
};

} // namespace rodozidi
