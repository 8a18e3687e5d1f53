/*
 * Writes each document failure as one error line with its localised heading and text and the plain
 * detail, through one reporter shared by all callers.
 */
#include "paint/document/DocumentFailureReporter.h"

#include "platform/LocalizedStrings.h"
#include "platform/core/Log.h"

namespace rodozidi {

void LogFailureReporter::documentFailed(const DocumentFailure& failure)
{
    logError("%s: %s (%s)", localized(failure.headKey).c_str(), localized(failure.textKey).c_str(),
             failure.detail.c_str());
}

LogFailureReporter& LogFailureReporter::shared()
{
    static LogFailureReporter reporter;
    return reporter;
}

} // namespace rodozidi
