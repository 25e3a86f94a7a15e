/*
 * Draws each button picture on a transparent 16 by 16 pixmap with antialiasing and wraps it in a
 * QIcon. Draw chooses the strokes with a switch on the glyph, and Cancel and Close share the same
 * red cross. The page and the arrow are shared helpers used by more than one glyph. Every glyph is
 * drawn in fixed coordinates inside the 16-pixel square.
 */
#include "forms/button_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

constexpr int Size = 16;

void DrawArrow(QPainter &p, bool pointsRight)
{
    QPainterPath path;
    // The tip sits at one side and the base four pixels in from the other. Pointing right gives
    // the tip at x 14 and the base at x 4; pointing left gives the tip at 2 and the base at 12.
    // Either way the triangle spans y 2 to 14 around the middle line y 8.
    const qreal tip = pointsRight ? 14 : 2, base = pointsRight ? 4 : 12;
    path.moveTo(tip, 8);
    path.lineTo(base, 2);
    path.lineTo(base, 14);
    path.closeSubpath();
    p.fillPath(path, QColor(30, 90, 170));
}

void DrawPage(QPainter &p)
{
    p.setPen(QPen(Qt::darkGray, 1));
    p.setBrush(Qt::white);
    p.drawRect(3, 1, 10, 14);
    p.setPen(QPen(QColor(90, 90, 90), 1));
    // With y starting at 4 and stepping by 3 up to 12, three text lines are drawn, at y 4, 7 and
    // 10.
    for (int y = 4; y <= 12; y += 3)
        p.drawLine(5, y, 11, y);
}

void Draw(QPainter &p, ButtonGlyph glyph)
{
    switch (glyph) {
    case ButtonGlyph::Ok:
        p.setPen(QPen(QColor(20, 140, 40), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({{2, 8}, {6, 13}, {14, 3}}));
        break;
    case ButtonGlyph::Cancel:
    case ButtonGlyph::Close:
        p.setPen(QPen(QColor(190, 30, 30), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(3, 3, 13, 13);
        p.drawLine(13, 3, 3, 13);
        break;
    case ButtonGlyph::About:
        p.setBrush(QColor(30, 90, 170));
        p.setPen(Qt::NoPen);
        p.drawEllipse(1, 1, 14, 14);
        p.setPen(QPen(Qt::white, 2));
        p.drawLine(8, 7, 8, 12);
        p.drawPoint(8, 4);
        break;
    case ButtonGlyph::Read:
        DrawPage(p);
        break;
    case ButtonGlyph::Write:
        DrawPage(p);
        p.setPen(QPen(QColor(160, 80, 20), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(7, 12, 14, 3);
        break;
    case ButtonGlyph::Save:
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(40, 60, 120));
        p.drawRect(1, 1, 14, 14);
        p.setBrush(Qt::white);
        p.drawRect(4, 1, 8, 5);
        p.drawRect(3, 9, 10, 6);
        break;
    case ButtonGlyph::Print:
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        p.drawRect(4, 1, 8, 5);
        p.setBrush(QColor(120, 120, 120));
        p.drawRect(1, 6, 14, 6);
        p.setBrush(Qt::white);
        p.drawRect(4, 10, 8, 5);
        break;
    case ButtonGlyph::Back:
        DrawArrow(p, false);
        break;
    case ButtonGlyph::Forward:
        DrawArrow(p, true);
        break;
    case ButtonGlyph::Select:
        p.setPen(QPen(Qt::black, 1));
        // The loop draws three rows, at y 2, 7 and 12, each a filled square followed by a line one
        // pixel below the square's top.
        for (int y = 2; y <= 12; y += 5) {
            p.setBrush(QColor(30, 90, 170));
            p.drawRect(1, y, 3, 3);
            p.drawLine(6, y + 1, 15, y + 1);
        }
        break;
    case ButtonGlyph::Key:
        p.setPen(QPen(QColor(170, 130, 20), 2));
        // The ring spans x 1 to 7, the shaft runs from its edge to x 15, and two teeth hang down
        // to y 11 at x 12 and x 15.
        p.drawEllipse(1, 5, 6, 6);
        p.drawLine(7, 8, 15, 8);
        p.drawLine(12, 8, 12, 11);
        p.drawLine(15, 8, 15, 11);
        break;
    case ButtonGlyph::Letter:
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(250, 240, 200));
        p.drawRect(1, 3, 14, 10);
        p.drawPolyline(QPolygonF({{1, 3}, {8, 9}, {15, 3}}));
        break;
    case ButtonGlyph::Web:
        p.setPen(QPen(QColor(30, 90, 170), 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(1, 1, 14, 14);
        p.drawEllipse(5, 1, 6, 14);
        p.drawLine(1, 8, 15, 8);
        break;
    }
}

} // namespace

QIcon ButtonPicture(ButtonGlyph glyph)
{
    QPixmap pixmap(Size, Size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    Draw(painter, glyph);
    // Painting is ended before the pixmap is wrapped, so the icon is made from the finished
    // picture.
    painter.end();
    return QIcon(pixmap);
}
