#pragma once

#include <QColor>
#include <QLineEdit>

#include <string>

// A single-line input field. Its text is always representable in code page 1252: a
// character without a byte of its own turns into "?" as soon as it is typed or pasted,
// and a pasted line break into a blank.
class TEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(QColor Color READ Color WRITE setColor)
    Q_PROPERTY(QString FontName READ FontName WRITE setFontName)
    Q_PROPERTY(int FontHeight READ FontHeight WRITE setFontHeight)
    Q_PROPERTY(QColor FontColor READ FontColor WRITE setFontColor)
    Q_PROPERTY(int TabOrder READ TabOrder WRITE setTabOrder)

public:
    explicit TEdit(QWidget *parent = nullptr);

    // The whole text, in code page 1252.
    std::string Text() const;

    QColor Color() const { return m_color; }
    void setColor(const QColor &color);
    QString FontName() const { return font().family(); }
    void setFontName(const QString &name);
    int FontHeight() const { return font().pixelSize(); }
    void setFontHeight(int pixels);
    QColor FontColor() const { return m_fontColor; }
    void setFontColor(const QColor &color);
    int TabOrder() const { return m_tabOrder; }
    void setTabOrder(int order) { m_tabOrder = order; }

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QColor m_color = Qt::white;
    QColor m_fontColor = Qt::black;
    int m_tabOrder = -1;
};
