// The yardstick for the program's start: a bare Qt window of the program's
// size (1024 x 768) that paints itself black. It follows the one script line
// start_memory.sh gives (`mark FILE`): the file is written on the main loop
// after the first paint, then the window quits.
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>
#include <QTimer>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

class BareWindow final : public QRasterWindow {
public:
    explicit BareWindow(std::string mark) : m_mark(std::move(mark)) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(QRect(QPoint(0, 0), size()), Qt::black);
        if (m_painted)
            return;
        m_painted = true;
        QTimer::singleShot(0, this, [this] {
            if (!m_mark.empty())
                std::ofstream(m_mark) << "painted\n";
            QGuiApplication::quit();
        });
    }

private:
    std::string m_mark;
    bool m_painted { false };
};

std::string markFromScript()
{
    const char* script = std::getenv("RODOZIDI_SCRIPT");
    if (!script)
        return {};
    std::ifstream in(script);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("mark ", 0) == 0)
            return line.substr(5);
    return {};
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    BareWindow window(markFromScript());
    window.resize(1024, 768);
    window.show();
    return QGuiApplication::exec();
}
