#pragma once

#include <optional>
#include <string>
#include <vector>

#include "design_settings.h"
#include "faults.h"
#include "two_way_settings.h"

// One fault of a design's settings, as every program has it: where the engine
// places it, the line crossover-calc says of it, and the designer's words.
struct FaultCase {
    const char* name;
    void (*edit)(crossover::design::DesignSettings& design);
    crossover::engine::Setting where;
    crossover::engine::FaultKind kind;
    const char* options;   // what gives the same on crossover-calc's command line
    const char* cliLine;   // what it says, after "crossover-calc: "
    const char* slovak;    // the designer's words; none where the designer cannot make the fault
};

// A two-way 8/6 Ω system at 3 kHz with a modelled woofer, which each case spoils in one way.
inline crossover::design::DesignSettings FaultFreeDesign() { return ModelledTwoWay(); }

inline const char* const kFaultFreeOptions =
    "--bands 2 --woofer 8 --tweeter 6 --base 3000 --decimal-separator . ";

inline crossover::design::RealPartsSettings& Parts(crossover::design::DesignSettings& design)
{
    if (!design.realParts)
        design.realParts.emplace();
    return *design.realParts;
}

inline crossover::design::DriverSettings& Woofer(crossover::design::DesignSettings& design) { return *design.drivers[0]; }

inline const std::vector<FaultCase>& FaultCases()
{
    using crossover::design::DesignSettings;
    using namespace crossover::engine;
    using crossover::analysis::Driver;
    static const std::vector<FaultCase> cases{
        {"range start no number", [](DesignSettings& d) { d.grid.from = "x"; }, Entry::From, FaultKind::NotANumber,
         "--driver woofer:re=6.2,le=0.9 --from x", "--from is not a number: x",
         "Do políčka pre frekvenciu rozsahu musíte zadať číslo!"},
        {"range start zero", [](DesignSettings& d) { d.grid.from = "0"; }, Entry::From, FaultKind::OutOfRange,
         "--driver woofer:re=6.2,le=0.9 --from 0", "--from must be greater than 0: 0",
         "Frekvencia rozsahu musí byť kladné reálne číslo!"},
        {"range upside down", [](DesignSettings& d) { d.grid.from = "100", d.grid.to = "50"; }, Entry::To,
         FaultKind::Conflict, "--driver woofer:re=6.2,le=0.9 --from 100 --to 50", "--from must be below --to: 100 50",
         "Horná frekvencia rozsahu musí byť väčšia ako dolná!"},
        {"no points", [](DesignSettings& d) { d.grid.pointsPerDecade = "0"; }, Entry::PointsPerDecade,
         FaultKind::OutOfRange, "--driver woofer:re=6.2,le=0.9 --points-per-decade 0",
         "--points-per-decade is a whole number from 1 to 10000: 0",
         "Počet bodov na dekádu je celé číslo od 1 do 10000!"},
        {"too many points", [](DesignSettings& d) { d.grid.from = "1e-100", d.grid.pointsPerDecade = "10000"; },
         Entry::Grid, FaultKind::OutOfRange, "--driver woofer:re=6.2,le=0.9 --from 1e-100 --points-per-decade 10000",
         "--from, --to and --points-per-decade give more than 1000000 points", "Rozsah by mal viac ako 1000000 bodov!"},
        {"no re", [](DesignSettings& d) { Woofer(d).re.reset(); }, DriverSetting{Driver::Woofer, Parameter::Re},
         FaultKind::Missing, "--driver woofer:le=0.9", "--driver woofer needs re and le: woofer:le=0.9",
         "Hlbokotónový reproduktor: zadajte Re!"},
        {"le no number", [](DesignSettings& d) { Woofer(d).le = "x"; }, DriverSetting{Driver::Woofer, Parameter::Le},
         FaultKind::NotANumber, "--driver woofer:re=6.2,le=x", "--driver woofer: le is not a number: x",
         "Hlbokotónový reproduktor: Le musí byť číslo!"},
        {"re zero", [](DesignSettings& d) { Woofer(d).re = "0"; }, DriverSetting{Driver::Woofer, Parameter::Re},
         FaultKind::OutOfRange, "--driver woofer:re=0,le=0.9", "--driver woofer: re must be greater than 0: 0",
         "Hlbokotónový reproduktor: Re musí byť kladné reálne číslo!"},
        {"le negative", [](DesignSettings& d) { Woofer(d).le = "-1"; }, DriverSetting{Driver::Woofer, Parameter::Le},
         FaultKind::OutOfRange, "--driver woofer:re=6.2,le=-1", "--driver woofer: le must be 0 or greater: -1",
         "Hlbokotónový reproduktor: Le musí byť nula alebo kladné číslo!"},
        {"half a resonance", [](DesignSettings& d) { Woofer(d).fs = "30"; },
         DriverSetting{Driver::Woofer, Parameter::Qms}, FaultKind::Missing, "--driver woofer:re=6.2,le=0.9,fs=30",
         "--driver woofer: the resonance needs all of fs, qms and qes: woofer:re=6.2,le=0.9,fs=30",
         "Hlbokotónový reproduktor: zadajte Qms!"},
        {"parts out of range", [](DesignSettings& d) { Woofer(d).re = "1e-4000"; },
         DriverSetting{Driver::Woofer, Parameter::Model}, FaultKind::OutOfRange, "--driver woofer:re=1e-4000,le=0.9",
         "--driver woofer: the parameters give parts out of range: woofer:re=1e-4000,le=0.9",
         "Hlbokotónový reproduktor: parametre dávajú súčiastky mimo rozsahu!"},
        {"offset without pressure", [](DesignSettings& d) { Woofer(d).offset = "3"; },
         DriverSetting{Driver::Woofer, Parameter::Offset}, FaultKind::Conflict, "--driver woofer:re=6.2,le=0.9,offset=3",
         "--driver woofer: offset needs frd: woofer:re=6.2,le=0.9,offset=3",
         "Hlbokotónový reproduktor: posun platí pre meranie tlaku (.frd)!"},
        {"offset no number", [](DesignSettings& d) { Woofer(d).frd = "/w.frd", Woofer(d).offset = "x"; },
         DriverSetting{Driver::Woofer, Parameter::Offset}, FaultKind::NotANumber,
         "--driver woofer:re=6.2,le=0.9,frd=/w.frd,offset=x", "--driver woofer: offset is not a number: x",
         "Hlbokotónový reproduktor: posun musí byť číslo v milimetroch!"},
        {"midrange of a two-way", [](DesignSettings& d) { d.drivers[1] = d.drivers[0]; },
         DriverSetting{Driver::Midrange, Parameter::Whole}, FaultKind::Conflict,
         "--driver woofer:re=6.2,le=0.9 --driver midrange:re=6.2,le=0.9",
         "--driver midrange has no use in a two-way system (--bands 2)", nullptr},
        {"midrange inverted in a two-way",
         [](DesignSettings& d) { d.inversion = crossover::analysis::Inversion{}, (*d.inversion)[Driver::Midrange] = true; },
         Entry::Inversion, FaultKind::Conflict, "--driver woofer:re=6.2,le=0.9 --invert midrange",
         "--invert midrange has no use in a two-way system (--bands 2)", nullptr},
        {"wire no number", [](DesignSettings& d) { Parts(d).wire = "x"; }, Entry::Wire, FaultKind::NotANumber,
         "--driver woofer:re=6.2,le=0.9 --wire x", "--wire is not a number: x",
         "Priemer drôtu musí byť kladné reálne číslo!"},
        {"no power", [](DesignSettings& d) { Parts(d).power = "0"; }, Entry::Power, FaultKind::OutOfRange,
         "--driver woofer:re=6.2,le=0.9 --power 0", "--power must be greater than 0: 0",
         "Výkon musí byť kladné reálne číslo!"},
        {"voltage no number", [](DesignSettings& d) { Parts(d).voltage = "x"; }, Entry::Voltage, FaultKind::NotANumber,
         "--driver woofer:re=6.2,le=0.9 --voltage x", "--voltage is not a number: x",
         "Napätie musí byť kladné reálne číslo!"},
        {"two drives", [](DesignSettings& d) { Parts(d).power = "1", Parts(d).voltage = "2"; }, Entry::Voltage,
         FaultKind::Conflict, "--driver woofer:re=6.2,le=0.9 --power 1 --voltage 2",
         "--power and --voltage exclude each other", "Zadajte výkon alebo napätie, nie oboje!"},
        {"whole tolerance", [](DesignSettings& d) { Parts(d).toleranceC = "100"; }, Entry::ToleranceC,
         FaultKind::OutOfRange, "--driver woofer:re=6.2,le=0.9 --tolerance C=100",
         "--tolerance C is from 0 to below 100 percent: 100",
         "Tolerancia kondenzátorov je číslo od 0 do menej ako 100 %!"},
        {"tolerance no number", [](DesignSettings& d) { Parts(d).toleranceL = "x"; }, Entry::ToleranceL,
         FaultKind::NotANumber, "--driver woofer:re=6.2,le=0.9 --tolerance L=x", "--tolerance L is not a number: x",
         "Tolerancia cievok je číslo od 0 do menej ako 100 %!"},
        {"no samples", [](DesignSettings& d) { Parts(d).samples = "0"; }, Entry::Samples, FaultKind::OutOfRange,
         "--driver woofer:re=6.2,le=0.9 --samples 0", "--samples is a whole number from 1 to 100000: 0",
         "Počet vzoriek je celé číslo od 1 do 100000!"},
        {"negative seed", [](DesignSettings& d) { Parts(d).seed = "-1"; }, Entry::Seed, FaultKind::OutOfRange,
         "--driver woofer:re=6.2,le=0.9 --seed -1", "--seed is a whole number from 0 to 18446744073709551615: -1",
         "Semienko je celé číslo od 0 do 18446744073709551615!"},
        {"coil resistance no number", [](DesignSettings& d) { Parts(d).dcr["12dB-LP-L1"] = "x"; },
         PartSetting{"12dB-LP-L1"}, FaultKind::NotANumber, "--driver woofer:re=6.2,le=0.9 --dcr 12dB-LP-L1=x",
         "--dcr 12dB-LP-L1 is not a number: x",
         "Odpor cievky L1 (12 dB/okt. – Dolný priepust) musí byť kladné reálne číslo!"},
        {"coil resistance of a capacitor", [](DesignSettings& d) { Parts(d).dcr["12dB-LP-C1"] = "1"; },
         PartSetting{"12dB-LP-C1"}, FaultKind::Unknown, "--driver woofer:re=6.2,le=0.9 --dcr 12dB-LP-C1=1",
         "--dcr takes inductor cells and ohms, e.g. 12dB-LP-L1=0.31: 12dB-LP-C1=1",
         "Návrh udáva odpor cievky 12dB-LP-C1, ktorú výhybka nemá!"},
        {"coil resistance of a band-pass in a two-way", [](DesignSettings& d) { Parts(d).dcr["6dB-BP-L2"] = "1"; },
         PartSetting{"6dB-BP-L2"}, FaultKind::Conflict, "--driver woofer:re=6.2,le=0.9 --dcr 6dB-BP-L2=1",
         "--dcr 6dB-BP-L2 is a coil of the band-pass, which a two-way system (--bands 2) has none of", nullptr},
        {"part value of no part", [](DesignSettings& d) { d.parts["12dB-LP-X9"] = "1"; },
         PartSetting{"12dB-LP-X9", PartQuantity::Value}, FaultKind::Unknown,
         "--driver woofer:re=6.2,le=0.9 --part 12dB-LP-X9=1",
         "--part 12dB-LP-X9 names no part; parts are named e.g. 12dB-LP-L1, PAD-R1, woofer-Rz, LR4-LP-C1",
         "Návrh udáva hodnotu súčiastky 12dB-LP-X9, ktorú výhybka nemá!"},
        {"part value of a band-pass in a two-way", [](DesignSettings& d) { d.parts["6dB-BP-C1"] = "1"; },
         PartSetting{"6dB-BP-C1", PartQuantity::Value}, FaultKind::Conflict,
         "--driver woofer:re=6.2,le=0.9 --part 6dB-BP-C1=1",
         "--part 6dB-BP-C1 is a part of the band-pass, which a two-way system (--bands 2) has none of",
         nullptr},
        {"part value of a midrange in a two-way", [](DesignSettings& d) { d.parts["midrange-Rz"] = "1"; },
         PartSetting{"midrange-Rz", PartQuantity::Value}, FaultKind::Conflict,
         "--driver woofer:re=6.2,le=0.9 --part midrange-Rz=1",
         "--part midrange-Rz is a part of the midrange's compensation, which a two-way system (--bands 2) has no "
         "midrange for",
         nullptr},
        {"part value of a pad not asked for", [](DesignSettings& d) { d.parts["PAD-R2"] = "10"; },
         PartSetting{"PAD-R2", PartQuantity::Value}, FaultKind::Conflict,
         "--driver woofer:re=6.2,le=0.9 --part PAD-R2=10",
         "--part PAD-R2 is a part of the pad, which only --attenuation computes",
         nullptr},
        {"part value of a notch without a resonance", [](DesignSettings& d) { d.parts["woofer-Lc"] = "1"; },
         PartSetting{"woofer-Lc", PartQuantity::Value}, FaultKind::Conflict,
         "--driver woofer:re=6.2,le=0.9 --part woofer-Lc=1",
         "--part woofer-Lc is no part of the woofer's compensation (--driver, --compensate)",
         nullptr},
        {"part value of an unmodelled driver", [](DesignSettings& d) { d.parts["tweeter-Rz"] = "1"; },
         PartSetting{"tweeter-Rz", PartQuantity::Value}, FaultKind::Conflict,
         "--driver woofer:re=6.2,le=0.9 --part tweeter-Rz=1",
         "--part tweeter-Rz is no part of the tweeter's compensation (--driver, --compensate)",
         nullptr},
        {"part value of an alignment not chosen", [](DesignSettings& d) { d.parts["LR4-LP-C1"] = "1"; },
         PartSetting{"LR4-LP-C1", PartQuantity::Value}, FaultKind::Conflict,
         "--driver woofer:re=6.2,le=0.9 --part LR4-LP-C1=1",
         "--part LR4-LP-C1 is no part of the design's alignment page",
         nullptr},
        {"part value no number", [](DesignSettings& d) { d.parts["12dB-LP-L1"] = "x"; },
         PartSetting{"12dB-LP-L1", PartQuantity::Value}, FaultKind::NotANumber,
         "--driver woofer:re=6.2,le=0.9 --part 12dB-LP-L1=x", "--part 12dB-LP-L1 is not a number: x",
         "Hodnota súčiastky L1 (12 dB/okt. – Dolný priepust) musí byť kladné reálne číslo!"},
        {"part value zero", [](DesignSettings& d) { d.parts["woofer-Cz"] = "0"; },
         PartSetting{"woofer-Cz", PartQuantity::Value}, FaultKind::OutOfRange,
         "--driver woofer:re=6.2,le=0.9 --part woofer-Cz=0", "--part woofer-Cz must be greater than 0: 0",
         "Hodnota súčiastky woofer-Cz musí byť kladné reálne číslo!"},
        {"part value negative", [](DesignSettings& d) { d.parts["18dB-HP-C6"] = "-2"; },
         PartSetting{"18dB-HP-C6", PartQuantity::Value}, FaultKind::OutOfRange,
         "--driver woofer:re=6.2,le=0.9 --part 18dB-HP-C6=-2", "--part 18dB-HP-C6 must be greater than 0: -2",
         "Hodnota súčiastky C6 (18 dB/okt. – Horný priepust) musí byť kladné reálne číslo!"},
        {"unknown alignment", [](DesignSettings& d) { d.alignment = crossover::design::AlignmentSettings{"XX", "LR4"}; },
         Entry::LowPass, FaultKind::Unknown, "--driver woofer:re=6.2,le=0.9 --lowpass XX --highpass LR4",
         "--lowpass is BW1, BW2, BW3, BW4, LR2, LR4, BES2, BES3 or BES4: XX",
         "Dolný priepust: neznáma charakteristika „XX“!"},
    };
    return cases;
}
