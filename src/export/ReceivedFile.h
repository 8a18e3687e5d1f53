// A drawing received from outside that passed every check: the value the
// receiver hands to the import card, which stores it.
#pragma once

#include <QImage>

#include <optional>
#include <string>

namespace rodozidi {

struct ReceivedFile {
    enum class Form { ExchangeText, PngDocument };

    Form form { Form::ExchangeText };
    // The two journal texts, as received and read without fault by the
    // document reader; both empty for a PNG that carries no drawing.
    std::string groupText;
    std::string strokeText;
    // The exchange text's thumbnail or the PNG's own picture; null when the
    // exchange text carries none (an empty or undecodable field).
    QImage picture;
    // The file's name as the user knows it, and its copy in the Inbox folder.
    std::string fileName;
    std::string inboxPath;
};

} // namespace rodozidi
