// The picture helpers and the system information.
#include <common/pictures.h>
#include <common/systeminfo.h>

#include <QHostAddress>
#include <QLabel>
#include <QPainterPath>
#include <QPixmap>

#include <gtest/gtest.h>

#include <memory>

TEST(RoundedPixmap, CutsThePictureToThePath)
{
    auto *source = new QPixmap(100, 100);
    source->fill(QColor(200, 40, 40));
    QPainterPath circle;
    // The circle spans 60 x 60 of the 100 x 100 source, so a result that kept the source's size
    // would show at once.
    circle.addEllipse(QRectF(0, 0, 60, 60));
    std::unique_ptr<QPixmap> rounded(corekit::makeRoundedPixmap(source, circle));

    ASSERT_EQ(rounded->size(), QSize(60, 60)) << "the size of the path's bounds, not of the source";
    const QImage image = rounded->toImage();
    // (0, 0) is about 42 pixels from the centre (30, 30), beyond the radius of 30.
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "a corner outside the circle";
    EXPECT_EQ(qAlpha(image.pixel(59, 59)), 0);
    EXPECT_EQ(image.pixelColor(30, 30), QColor(200, 40, 40));
}

TEST(EndClassPicture, ScaledIntoTheSizeWithItsShape)
{
    QWidget parent;
    QLabel *label = corekit::createEndClassPictureLabel(QSize(240, 240), &parent);
    ASSERT_EQ(label->parent(), &parent);
    ASSERT_FALSE(label->pixmap(Qt::ReturnByValue).isNull()) << "the picture of the resource files did not load";
    // 480 x 300 into 240 x 240: the width sets the factor, 240 / 480 = 0.5, so the height becomes
    // 150.
    EXPECT_EQ(label->pixmap(Qt::ReturnByValue).size(), QSize(240, 150)) << "the 480 x 300 picture keeps its shape";
}

TEST(SystemInformation, LocalAddressesAreIpv4WithoutLoopback)
{
    // On a machine without a network the list may be empty; the loop then checks nothing and the
    // test passes.
    for (const QString &text : corekit::localIpv4Addresses()) {
        QHostAddress address;
        ASSERT_TRUE(address.setAddress(text)) << qPrintable(text);
        EXPECT_EQ(address.protocol(), QAbstractSocket::IPv4Protocol) << qPrintable(text);
        EXPECT_NE(text, QStringLiteral("127.0.0.1"));
    }
}

TEST(SystemInformation, TheProcessorsBrandIsOneLineOfText)
{
    // The kernel's "model name" is no reference: a virtual machine may name the processor otherwise.
    const QString brand = corekit::cpuBrandString();
    // Only this check trims; the length limit below counts surrounding blanks too.
    ASSERT_FALSE(brand.trimmed().isEmpty());
    EXPECT_LE(brand.size(), 48);
    // A line break or an embedded null lies below 0x20 and fails here too.
    for (const QChar c : brand)
        EXPECT_TRUE(c.unicode() >= 0x20 && c.unicode() < 0x7f) << "not printable: " << c.unicode();
}
