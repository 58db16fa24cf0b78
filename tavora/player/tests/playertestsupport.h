// What the players' tests share: the build's sample media, views whose pages answer questions
// through the real bridge, and the main window the player windows live in.
#pragma once

#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class AudioPlayWidet;
class LocalHttpServer;
class QWidget;

// What the players' tests read of the windows' own state (the windows name it their friend).
struct PlayerWindowProbe
{
    static QString timeText(const AudioPlayWidet &window);
};

namespace playertest {

// The user of the room for the scope of the object: a teacher, a student or another type.
class Role
{
public:
    explicit Role(int userType);
    ~Role();

private:
    int m_saved;
};

// The report records of the category and function stored after the mark (reportlog::mark()), as
// soon as there are at least `count` of them or the time is up.
QList<QJsonObject> records(qint64 mark, const QString &category, const QString &function, int count = 1,
                           int timeoutMs = 10000);

// A file of the build's sample media (build/media), as a path and as a file URL.
QString sampleMedia(const QString &name);
QString sampleMediaUrl(const QString &name);

// The sample HLS stream (build/media/hls) served under the path (which may need encoding), and
// the path of one of its files as the page's requests carry it.
bool routeSampleStream(LocalHttpServer &server, const QString &streamPath);
QString encodedStreamPath(const QString &streamPath, const QString &file);

// The value, as text, of the expression on the window's media element ("audio" or "video"), read
// in the window's web view: mediaValue(window, "video", "paused").
QString mediaValue(QWidget *window, const QString &element, const QString &expression);

// Clicks the middle of the window's child of that object name; false when there is none.
bool clickChild(QWidget *window, const QString &name);

// The main window of the class for the scope of the object: a shown window of the given size,
// held by DataSingleton as the top widget, as the player windows expect it.
class MainWindow
{
public:
    explicit MainWindow(QSize size = QSize(1200, 760));
    ~MainWindow();
    widgetprobe::Window *widget() const { return m_window.get(); }

private:
    std::unique_ptr<widgetprobe::Window> m_window;
};

// The text of a script that evaluates the expression in the page and sends its value back through
// "sendMsg2Native" as {"msg_type": "__probe", "id": id, "value": value}.
QString probeScript(int id, const QString &expression);

// A view whose page answers questions: ask() runs an expression in the page and waits for its
// value (an undefined value when the page did not answer in time). Every text the page sends on
// "sendMsg2Native" is kept; the view's own handling still runs.
template <class View>
class Probed : public View
{
public:
    using View::View;

    QJsonValue ask(const QString &expression, int timeoutMs = 15000)
    {
        const int id = ++m_lastQuestion;
        this->ExecuteJavaScript(probeScript(id, expression));
        testsupport::waitUntil([&] { return m_answers.contains(id); }, timeoutMs);
        return m_answers.value(id, QJsonValue(QJsonValue::Undefined));
    }

    // Asks again and again until the page gives the expected value.
    bool waitFor(const QString &expression, const QJsonValue &expected, int timeoutMs = 20000)
    {
        return testsupport::waitUntil([&] { return ask(expression, 1500) == expected; }, timeoutMs);
    }

    void onSendMsg2Native(const QString &message) override
    {
        messages.append(message);
        const QJsonObject answer = QJsonDocument::fromJson(message.toUtf8()).object();
        if (answer.value(QStringLiteral("msg_type")).toString() == QLatin1String("__probe"))
            m_answers.insert(answer.value(QStringLiteral("id")).toInt(), answer.value(QStringLiteral("value")));
        View::onSendMsg2Native(message);
    }

    QStringList messages;

private:
    int m_lastQuestion = 0;
    QHash<int, QJsonValue> m_answers;
};

} // namespace playertest
