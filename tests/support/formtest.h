// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the window's test suites share: the program's own application object, a fresh
// main window per test, and the ways a person puts text into a field.

#include "codepage/codepage.h"
#include "ruvoversion.h"
#include "toolkit/tapplication.h"
#include "window/unit1.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QRegularExpression>
#include <QTest>

#include <stdexcept>

namespace formtest {

inline const QString applicationTitle = QString::fromUtf8(ruvo::applicationTitle);

// Creates Form1 as the program does and waits until it is shown and active. A binding of
// the description that does not resolve is reported by Qt as a warning; it fails the test.
inline bool createForm()
{
    QTest::failOnWarning(
        QRegularExpression(QStringLiteral("QObject::connect|No such (signal|slot)")));
    Application->CreateForm(Form1);
    return QTest::qWaitForWindowActive(Form1);
}

// Ends the run as the program does, so that the next test starts with an empty mode.
inline void destroyForm()
{
    delete Form1;
    Form1 = nullptr;
    abschliessen();
}

// The control of that name. One that is missing fails the test with its name; the throw
// ends the test function, which would otherwise go on with a null pointer.
inline QWidget *control(const QString &name)
{
    QWidget *found = Form1 ? Form1->findChild<QWidget *>(name) : nullptr;
    if (!found) {
        const QByteArray message = "Form1 has no control named " + name.toUtf8();
        QTest::qFail(message.constData(), __FILE__, __LINE__);
        throw std::runtime_error(message.toStdString());
    }
    return found;
}

inline QPoint centreOf(const QWidget *widget)
{
    return widget->rect().center();
}

// One key press per character, each carrying its text, as from a keyboard whose layout
// has these letters.
inline void typeKeys(QWidget *widget, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2
                                                                                             : 1;
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text.mid(i, length),
                            Qt::NoModifier);
        i += length - 1;
    }
}

// Text as an input method commits it, the way characters outside the keyboard arrive.
inline void commitText(QWidget *widget, const QString &text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(widget, &event);
}

inline void pasteText(QWidget *widget, const QString &text)
{
    QApplication::clipboard()->setText(text);
    QTest::keySequence(widget, QKeySequence::Paste);
}

} // namespace formtest

// Runs a suite on the toolkit's application object, with the program's look and title.
#define RUVO_FORM_TEST_MAIN(TestClass)                                                             \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        TApplication application(argc, argv);                                                      \
        Application->Initialize();                                                                 \
        Application->setTitle(formtest::applicationTitle);                                         \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
