// A drawing another app sent, already read and checked by the exchange
// code: the two texts of its document and the picture that came with it
// (the decoded thumbnail of an exchange text, or the received image). The
// import card offers it to the gallery; nothing is stored before the user
// accepts it.
#pragma once

#include <QImage>

#include <string>

namespace rodozidi {

struct ReceivedDocument {
    // The GroupDataFile and StrokeDataFile texts, stored as they are.
    std::string groupText;
    std::string strokeText;
    // Null when nothing decoded: the card and the slot show no picture.
    QImage picture;
};

} // namespace rodozidi
