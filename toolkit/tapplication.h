// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "toolkit/tform.h"

#include <QApplication>
#include <QPointer>
#include <QString>

#include <functional>
#include <new>

// The application object: its title, its forms and the message loop. Qt's own command
// line options are not passed on, since the program takes no command line at all.
class TApplication : public QApplication
{
    Q_OBJECT

public:
    TApplication(int &argc, char **argv);
    ~TApplication() override;

    // The same look on every desktop: Qt's Windows style with its standard palette, and
    // the executable's main icon for every window; Qt's own texts in German.
    void Initialize();

    // The title names the program to the desktop and captions the error boxes; the
    // main window's caption is its own.
    QString Title() const;
    void setTitle(const QString &title);

    // Like the toolkit this layer stands for, the reference is set before the form's
    // constructor runs, so the creation handler can reach the controls through it. The
    // first form created is the main form.
    template <class Form> void CreateForm(Form *&reference);

    TForm *MainForm() const { return m_mainForm; }

    // Shows the main form if it is not shown yet and dispatches events until it is closed.
    void Run();
    void Terminate();

    bool notify(QObject *receiver, QEvent *event) override;

    // Runs an event handler. An error that escapes it is shown in an error box captioned
    // with the application title, and the program goes on. Controls run their handlers
    // through here, so that no error unwinds through Qt's own event processing, which
    // would leave its bookkeeping of the event behind.
    static void dispatch(const std::function<void()> &handler);

private:
    void adopt(TForm *form);
    void showException(const QString &message);

    QPointer<TForm> m_mainForm;
    QList<QPointer<TForm>> m_forms;
};

// The one application object, as the handlers and the forms know it.
extern TApplication *Application;

template <class Form> void TApplication::CreateForm(Form *&reference)
{
    void *storage = ::operator new(sizeof(Form));
    reference = static_cast<Form *>(storage);
    try {
        new (storage) Form();
    } catch (...) {
        reference = nullptr;
        ::operator delete(storage);
        throw;
    }
    adopt(reference);
}
