#pragma once

#include <QLabel>

namespace nimbrel {

// One line of outside text (a title, an artist, an event's title) in the media views: plain text that
// keeps its full text and shows it cut with an ellipsis at its tail wherever the width it is given is
// too short, never clipped mid-glyph. It shrinks to any width; assistive technologies read the full
// text.
class MediaElidedLabel : public QLabel {
    Q_OBJECT
public:
    MediaElidedLabel(const QString& text, const QFont& font, QWidget* parent = nullptr);

    const QString& fullText() const { return fullText_; }
    void setFullText(const QString& text);
    // Asks for the full text's width, and takes any width down to none.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void elide();

    QString fullText_;
};

}  // namespace nimbrel
