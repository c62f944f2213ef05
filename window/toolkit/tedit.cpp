// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tedit.h"

#include "codepage.h"

#include <QFocusEvent>
#include <QValidator>

#include <cstring>
#include <limits>

namespace {

// The field has one line, so a line break that a paste brings becomes one blank, as the
// composed line must not break and nothing pasted is lost; CR LF is one break.
QString oneLine(QStringView text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        result += text[i] == u'\r' || text[i] == u'\n' ? QChar(u' ') : text[i];
    }
    return result;
}

QString fitting(QStringView text)
{
    return codepage::representable(oneLine(text));
}

// Every change of the text passes here, whether typed, pasted, dropped or set.
class CodePageValidator : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString &input, int &position) const override
    {
        const QString fitted = fitting(input);
        if (fitted != input) {
            position = int(fitting(QStringView(input).left(position)).size());
            input = fitted;
        }
        return Acceptable;
    }
};

// Entering a field by keyboard, or by the program, selects its whole text; a mouse click
// only places the caret, and coming back to a reactivated window keeps the selection.
bool selectsOnEntry(Qt::FocusReason reason)
{
    return reason != Qt::MouseFocusReason && reason != Qt::ActiveWindowFocusReason &&
           reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason;
}

// Qt's line edit shapes its whole text anew for every paint, and a blink of the caret is a
// paint twice a second: beyond this length the caret stays lit rather than blink, so that
// an idle field costs nothing.
constexpr qsizetype steadyCaretLength = 10'000;
constexpr char lineControlClass[] = "QWidgetLineControl";

} // namespace

TEdit::TEdit(QWidget *parent) : TCustomEdit(parent)
{
    setValidator(new CodePageValidator(this));
    setMaxLength(std::numeric_limits<int>::max());
    for (QObject *child : children()) {
        if (std::strcmp(child->metaObject()->className(), lineControlClass) == 0) {
            m_lineControl = child;
            m_lineControl->installEventFilter(this);
        }
    }
}

std::string TEdit::Text() const
{
    return codepage::fromUnicode(text());
}

void TEdit::focusInEvent(QFocusEvent *event)
{
    TCustomEdit::focusInEvent(event);
    if (selectsOnEntry(event->reason()))
        selectAll();
}

// The line control's only timer in a plain field is the caret's blink; every key or move
// relights the caret, so a held-back blink leaves it shown.
bool TEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_lineControl && event->type() == QEvent::Timer &&
        text().size() > steadyCaretLength)
        return true;
    return TCustomEdit::eventFilter(watched, event);
}
