/*
 * Checks the amount helpers. Yuvarla must round to two decimals, half away from zero, as the
 * value's shortest decimal text reads. It must match roundedByDigits on many random inputs and
 * must never return negative zero. formatAmount and formatGrandTotal must print the rounded figure
 * with the locale's separators. Table-driven slots pair each input with its expected output, and
 * the grand-total form pads a lone integer digit to two.
 */
#include "identity/AmountFormat.h"

#include <QTest>

#include <cmath>
#include <random>

class TestAmountFormat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void yuvarla_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("rounded");

        QTest::newRow("2.49875") << 2.49875 << 2.5;
        QTest::newRow("100.125 half up") << 100.125 << 100.13;
        QTest::newRow("0.004 to zero") << 0.004 << 0.0;
        // 1.005 as a double lies just below 1.005, so multiplying by 100 and rounding would give
        // 1.00; the expected 1.01 needs rounding by the decimal text.
        QTest::newRow("1.005 is a half in its decimal text") << 1.005 << 1.01;
        QTest::newRow("0.005") << 0.005 << 0.01;
        // The carry runs through every nine: 999.995 becomes 1000.00.
        QTest::newRow("carry through nines") << 999.995 << 1000.0;
        QTest::newRow("negative half away from zero") << -2.345 << -2.35;
        // As a double, 0.1 + 0.2 is 0.30000000000000004, and it must still come back as exactly
        // 0.3.
        QTest::newRow("computed 0.1+0.2") << 0.1 + 0.2 << 0.3;
        QTest::newRow("net times VAT") << 1234.5678 * 1.2 << 1481.48;
        QTest::newRow("large amount") << 123456789.125 << 123456789.13;
        QTest::newRow("exact value unchanged") << 17.25 << 17.25;
        QTest::newRow("tiny") << 1e-12 << 0.0;
        QTest::newRow("huge") << 1e20 << 1e20;
    }

    void yuvarla()
    {
        QFETCH(double, value);
        QFETCH(double, rounded);
        const double result = Yuvarla(value);
        QCOMPARE(result, rounded);
        // -0.0 compares equal to 0.0, so the sign bit is checked on its own.
        QVERIFY2(!std::signbit(result) || result != 0, "rounded zero must not be negative");
    }

    // The shortcut must agree with rounding the digits everywhere: amounts as prices, sums and
    // products make them, values a hair off a half, and spreads over every magnitude.
    void shortcutAgreesWithTheDigits()
    {
        // A fixed seed makes a failing value reproduce on every run.
        std::mt19937_64 random(20261212);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        const auto agree = [](double v) {
            const double fast = Yuvarla(v);
            const double careful = roundedByDigits(v);
            // The sign bits are compared as well, because != alone cannot tell -0.0 from 0.0.
            if (fast != careful || std::signbit(fast) != std::signbit(careful))
                qFatal("Yuvarla(%.17g) = %.17g, by digits %.17g", v, fast, careful);
        };
        for (int i = 0; i < 200000; ++i) {
            // Whole cents below 1e9 cover amounts up to ten million.
            const double cents = std::floor(unit(random) * 1e9);
            agree(cents / 100.0);
            agree((cents + 0.5) / 100.0);
            agree(-(cents + 0.5) / 100.0);
            // These are the neighbours one step below and one step above an exact half, where the
            // shortcut is most likely to differ.
            agree(std::nextafter((cents + 0.5) / 100.0, 0.0));
            agree(std::nextafter((cents + 0.5) / 100.0, 1e300));
            // Multiplying by a factor in [1, 2) makes products like net times a tax rate.
            agree(cents / 100.0 * (1.0 + unit(random)));
            // The exponent runs from -40 to 39, so values spread from about 2^-40 up to just under
            // 2^39.
            agree(std::ldexp(unit(random), int(unit(random) * 80) - 40));
        }
    }

    void negativeZeroDisappears()
    {
        QVERIFY(!std::signbit(Yuvarla(-0.004)));
        QCOMPARE(formatAmount(-0.004, QLocale(QLocale::Turkish, QLocale::Turkey)), QStringLiteral("0,00"));
    }

    void formats_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("grandTotal");

        QTest::newRow("millions") << "tr_TR" << 1234567.5 << "1.234.567,50" << "1.234.567,50";
        // The grand-total form pads the integer part to two digits: 0.004 rounds to 0,00 and
        // prints as 00,00.
        QTest::newRow("below one") << "tr_TR" << 0.004 << "0,00" << "00,00";
        QTest::newRow("single digit") << "tr_TR" << 5.5 << "5,50" << "05,50";
        QTest::newRow("thousand boundary") << "tr_TR" << 999.995 << "1.000,00" << "1.000,00";
        QTest::newRow("negative") << "tr_TR" << -1234.565 << "-1.234,57" << "-1.234,57";
        QTest::newRow("decimal-text half") << "tr_TR" << 1.005 << "1,01" << "01,01";
        QTest::newRow("english separators") << "en_US" << 1234567.5 << "1,234,567.50" << "1,234,567.50";
    }

    void formats()
    {
        QFETCH(QString, locale);
        QFETCH(double, value);
        QFETCH(QString, amount);
        QFETCH(QString, grandTotal);
        QCOMPARE(formatAmount(value, QLocale(locale)), amount);
        QCOMPARE(formatGrandTotal(value, QLocale(locale)), grandTotal);
    }
};

QTEST_GUILESS_MAIN(TestAmountFormat)
#include "tst_amountformat.moc"
