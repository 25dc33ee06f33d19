// Draws the toolbar icons, the logo, the splash picture and the program icon of qtr20p into a folder
// (default: the current one). After a change, `cmake --build build --target icons` redraws res/icons;
// the pictures are committed.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kInk(40, 52, 72);
const QColor kAccent(0, 120, 200);

// Starts fully transparent so any pixel a picture leaves unpainted stays see-through in the saved
// PNG.
QImage Canvas(int w, int h) {
  QImage img(w, h, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  return img;
}

// A hand-held radio: body, antenna, display and a few keys.
void DrawRadio(QPainter& p, const QRectF& r, const QColor& body) {
  // The outline width scales with the target width, so a width of 8 gives a 0.5 px pen and a width
  // of 16 gives a 1 px pen.
  p.setPen(QPen(kInk, r.width() / 16));
  p.setBrush(body);
  // The body fills the middle 60% of the width and the lower 72% of the height.
  QRectF b(r.left() + r.width() * 0.2, r.top() + r.height() * 0.28, r.width() * 0.6, r.height() * 0.72);
  p.drawRoundedRect(b, r.width() * 0.08, r.width() * 0.08);
  p.setBrush(kInk);
  // The antenna runs from the top of r down to 30% of its height, so it reaches 2% into the body,
  // and because it is drawn after the body it shows over the body's top edge.
  p.drawRect(QRectF(b.left() + b.width() * 0.15, r.top(), b.width() * 0.16, r.height() * 0.3));
  p.setBrush(QColor(170, 220, 170));
  p.drawRect(QRectF(b.left() + b.width() * 0.15, b.top() + b.height() * 0.14, b.width() * 0.7, b.height() * 0.22));
  p.setBrush(kInk);
  // The keys sit in two rows of three, with columns starting at 17%, 41% and 65% of the body
  // width. The body width sets both sides of each key so the keys stay round.
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 3; ++col)
      p.drawEllipse(QRectF(b.left() + b.width() * (0.17 + 0.24 * col), b.top() + b.height() * (0.5 + 0.2 * row),
                           b.width() * 0.16, b.width() * 0.16));
}

void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& c) {
  p.setPen(QPen(c, 2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(from, to);
  QPointF d = to - from;
  // n is perpendicular to the line and a quarter of its length. From (7,8) to (12.5,8), d is
  // (5.5,0), n is (0,1.375), and the head's base lies at x = 12.5 − 5.5/2.2 = 10.
  QPointF n(-d.y() / 4, d.x() / 4);
  QPolygonF head({to, to - d / 2.2 + n, to - d / 2.2 - n});
  p.setBrush(c);
  // Arrow leaves the pen off and the brush set to c, so anything drawn after it has to set its own
  // pen and brush.
  p.setPen(Qt::NoPen);
  p.drawPolygon(head);
}

// The coordinates end in .5 so that 1 px strokes fall on pixel centres. A name not matched below
// yields a blank transparent 16×15 image.
QImage Toolbar(const QString& what) {
  QImage img = Canvas(16, 15);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  if (what == "new") {
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({{3.5, 0.5}, {10.5, 0.5}, {13.5, 3.5}, {13.5, 14.5}, {3.5, 14.5}}));
    p.drawLine(QPointF(10.5, 0.5), QPointF(10.5, 3.5));
    p.drawLine(QPointF(10.5, 3.5), QPointF(13.5, 3.5));
  } else if (what == "open") {
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(240, 200, 90));
    p.drawRect(QRectF(0.5, 3.5, 13, 10));
    p.setBrush(QColor(250, 220, 120));
    p.drawPolygon(QPolygonF({{2.5, 6.5}, {15.5, 6.5}, {13.5, 13.5}, {0.5, 13.5}}));
  } else if (what == "save") {
    p.setPen(QPen(kInk, 1));
    p.setBrush(kAccent);
    p.drawRect(QRectF(1.5, 1.5, 13, 12));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(4.5, 9.5, 7, 4));
  } else if (what == "read" || what == "write") {
    // The radio fills the left 8 px and a small box sits at the right. "read" points a green arrow
    // from the radio to the box, and "write" points a red arrow back from the box to the radio.
    DrawRadio(p, QRectF(0, 1, 8, 14), QColor(90, 90, 90));
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(220, 230, 245));
    p.drawRect(QRectF(10.5, 4.5, 5, 6));
    if (what == "read")
      Arrow(p, {7, 8}, {12.5, 8}, QColor(0, 150, 60));
    else
      Arrow(p, {13, 8}, {7.5, 8}, QColor(200, 60, 30));
  } else if (what == "help") {
    p.setPen(Qt::NoPen);
    p.setBrush(kAccent);
    p.drawEllipse(QRectF(1, 0.5, 14, 14));
    p.setPen(Qt::white);
    QFont f("DejaVu Sans", 9, QFont::Bold);
    // The pixel size replaces the point size given above, so the glyph height no longer depends on
    // screen DPI.
    f.setPixelSize(11);
    p.setFont(f);
    p.drawText(QRectF(1, 0.5, 14, 14), Qt::AlignCenter, "?");
  } else if (what == "exit") {
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(150, 100, 60));
    p.drawRect(QRectF(1.5, 0.5, 8, 14));
    Arrow(p, {7, 7.5}, {15, 7.5}, QColor(200, 40, 40));
  }
  return img;
}

QImage Logo() {
  QImage img = Canvas(96, 30);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  DrawRadio(p, QRectF(2, 2, 16, 26), QColor(60, 60, 70));
  QFont f("DejaVu Sans", 12, QFont::Bold);
  f.setPixelSize(17);
  p.setFont(f);
  p.setPen(kAccent);
  p.drawText(QRectF(22, 0, 74, 30), Qt::AlignVCenter | Qt::AlignLeft, "qtrprog");
  return img;
}

QImage Splash() {
  // No alpha channel and no transparent fill are needed, because the gradient covers every pixel.
  QImage img(600, 430, QImage::Format_RGB32);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient g(0, 0, 0, 430);
  g.setColorAt(0, QColor(16, 58, 110));
  g.setColorAt(1, QColor(6, 22, 48));
  p.fillRect(img.rect(), g);
  p.setPen(QPen(QColor(255, 255, 255, 40), 2));
  p.setBrush(Qt::NoBrush);
  // Four faint circles with radii 40, 80, 120 and 160 are drawn before the radio, so the radio
  // covers their middle.
  for (int i = 1; i <= 4; ++i) p.drawEllipse(QPointF(150, 120), 40.0 * i, 40.0 * i);
  DrawRadio(p, QRectF(95, 40, 110, 260), QColor(70, 74, 84));
  QFont big("DejaVu Sans", 40, QFont::Bold);
  big.setPixelSize(56);
  p.setFont(big);
  p.setPen(Qt::white);
  p.drawText(QRectF(250, 110, 340, 70), Qt::AlignLeft | Qt::AlignVCenter, "qtrprog");
  QFont small("DejaVu Sans", 12);
  small.setPixelSize(17);
  p.setFont(small);
  p.setPen(QColor(190, 215, 240));
  p.drawText(QRectF(252, 180, 340, 30), Qt::AlignLeft | Qt::AlignVCenter, "radio programming software");
  // A light footer band of 70 px sits under a 4 px accent stripe at y = 356.
  p.fillRect(QRectF(0, 360, 600, 70), QColor(235, 240, 246));
  p.fillRect(QRectF(0, 356, 600, 4), kAccent);
  return img;
}

QImage AppIcon() {
  QImage img = Canvas(64, 64);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(kAccent);
  p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
  DrawRadio(p, QRectF(14, 6, 36, 54), QColor(235, 235, 240));
  return img;
}

}  // namespace

int main(int argc, char** argv) {
  // The application object has to exist before QPainter can load fonts and draw text.
  QGuiApplication app(argc, argv);
  // The optional first argument names the output folder, and the folder is used as given.
  QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
  // Each toolbar icon is saved as tb_<name>.png.
  for (const char* name : {"new", "open", "save", "read", "write", "help", "exit"})
    Toolbar(name).save(out.filePath(QString("tb_%1.png").arg(name)));
  Logo().save(out.filePath("logo.png"));
  Splash().save(out.filePath("splash.png"));
  AppIcon().save(out.filePath("qtrprog.png"));
  return 0;
}
