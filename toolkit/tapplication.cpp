// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/tapplication.h"

#include "toolkit/nativewindow.h"
#include "toolkit/standardtexts.h"
#include "toolkit/tedit.h"
#include "toolkit/tform.h"

#include <QIcon>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QStyle>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <stdexcept>
#include <vector>

TApplication *Application = nullptr;

namespace {

constexpr char styleName[] = "Windows";
constexpr char mainIconResource[] = ":/MAINICON";

// Desktop themes may bring palettes of their own for single kinds of widget; these are
// the kinds Qt looks up, so the standard palette is set for each of them as well.
constexpr const char *themedWidgetClasses[] = {
    "QAbstractButton",  "QToolButton",  "QCheckBox",
    "QRadioButton",     "QHeaderView",  "QAbstractItemView",
    "QMessageBoxLabel", "QTabBar",      "QLabel",
    "QGroupBox",        "QMenu",        "QMenuBar",
    "QTextEdit",        "QTextControl", "QLineEdit",
};

// Only the program's name reaches Qt, so that no option such as -stylesheet makes the
// program read a file.
int commandLineCount = 1;
char *commandLine[2] = {};

// Where Qt reaches no display it explains in English and aborts, leaving a core file.
// While the application object is made, Qt's messages are held back: a fatal one ends the
// program with one line of its own, the others are passed on once the display is there.
constexpr char noDisplayMessage[] =
    ": Das Programm braucht eine grafische Arbeitsfläche (X11 oder Wayland), hier ist keine "
    "erreichbar.";
constexpr int noDisplayStatus = 1;

struct HeldMessage
{
    QtMsgType type;
    QByteArray category;
    QString text;
};
std::vector<HeldMessage> heldMessages;
QtMessageHandler passOn = nullptr;

void holdMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg) {
        const char *slash = std::strrchr(commandLine[0], '/');
        const QByteArray line = (QString::fromLocal8Bit(slash ? slash + 1 : commandLine[0]) +
                                 QString::fromUtf8(noDisplayMessage))
                                    .toLocal8Bit();
        std::fprintf(stderr, "%s\n", line.constData());
        std::fflush(stderr);
        std::_Exit(noDisplayStatus);
    }
    heldMessages.push_back({type, context.category, text});
}

void passOnHeldMessages()
{
    qInstallMessageHandler(passOn);
    for (const HeldMessage &message : heldMessages) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        qt_message_output(message.type, context, message.text);
    }
    heldMessages.clear();
}

char **programNameOnly(char **argv)
{
    commandLine[0] = argv && argv[0] ? argv[0] : const_cast<char *>("ruvo");
    passOn = qInstallMessageHandler(holdMessage);
    return commandLine;
}

} // namespace

TApplication::TApplication(int &, char **argv)
    : QApplication(commandLineCount, programNameOnly(argv))
{
    passOnHeldMessages();
    Application = this;
}

TApplication::~TApplication()
{
    for (const QPointer<TForm> &form : std::as_const(m_forms))
        delete form.data();
    Application = nullptr;
}

void TApplication::Initialize()
{
    setStyle(styleName);
    const QPalette standard = style()->standardPalette();
    setPalette(standard);
    for (const char *className : themedWidgetClasses)
        setPalette(standard, className);
    // The toolkit's input line is no QLineEdit, and takes the palette that one would.
    setPalette(standard, TEdit::staticMetaObject.className());

    // The icon's PNG form: Qt reads it itself, with no plugin to load and no colour table
    // to build, as the icon file's 16 colours would need.
    setWindowIcon(QIcon(QPixmap::fromImage(QImage(mainIconResource, "PNG"))));

    installTranslator(new StandardTexts(this));
    nativewindow::mendKeyboardInput();
}

QString TApplication::Title() const
{
    return applicationName();
}

void TApplication::setTitle(const QString &title)
{
    // The application name gives the class of every window; a display name would be
    // appended to each window's caption, so none is set.
    setApplicationName(title);
    for (const QPointer<TForm> &form : std::as_const(m_forms)) {
        if (form)
            nativewindow::nameOnDesktop(*form, title);
    }
}

void TApplication::adopt(TForm *form)
{
    m_forms.removeAll(nullptr);
    m_forms.append(form);
    if (!m_mainForm)
        m_mainForm = form;
    nativewindow::nameOnDesktop(*form, Title());
    if (form->VisibleAfterCreate())
        form->show();
}

void TApplication::Run()
{
    if (m_mainForm && !m_mainForm->isVisible())
        m_mainForm->show();
    exec();
}

void TApplication::Terminate()
{
    quit();
}

// The last resort, for handlers that are not run through dispatch.
bool TApplication::notify(QObject *receiver, QEvent *event)
{
    bool handled = false;
    dispatch([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

namespace {
const QString outOfMemory = QStringLiteral("Zu wenig Speicher: der Schritt ist nicht ausgeführt.");
}

void TApplication::dispatch(const std::function<void()> &handler)
{
    // The standard library's own texts ("std::bad_alloc") say nothing to a user.
    QString message;
    try {
        handler();
        return;
    } catch (const std::bad_alloc &) {
        message = outOfMemory;
    } catch (const std::length_error &) {
        message = outOfMemory; // a container that cannot grow so far
    } catch (const std::exception &error) {
        message = QString::fromUtf8(error.what());
    } catch (...) {
        message = QStringLiteral("Unbekannter Fehler");
    }
    if (Application)
        Application->showException(message);
}

void TApplication::showException(const QString &message)
{
    QMessageBox box(QMessageBox::Critical, Title(), message, QMessageBox::Ok, activeWindow());
    box.exec();
}
