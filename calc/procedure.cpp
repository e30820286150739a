#include "procedure.h"

#include "errors.h"
#include "extended.h"
#include "floating_point_scope.h"
#include "formulas.h"
#include "number_text.h"
#include "pad.h"

namespace crossover {
namespace {

// The sheet and the host are the caller's code: a flag they leave set must not
// name a later fault of the calculation, nor a setting they change reach its
// arithmetic.
class CallerSheet : public ResultSheet {
public:
    CallerSheet(ResultSheet& sheet, FloatingPointScope& scope) : sheet_(sheet), scope_(scope) {}
    void SetValue(ResultCell cell, long double value) override
    {
        scope_.RunCallerCode([&] { sheet_.SetValue(cell, value); });
    }
    void SetCell(ResultCell cell, const std::string& text) override
    {
        scope_.RunCallerCode([&] { sheet_.SetCell(cell, text); });
    }

private:
    ResultSheet& sheet_;
    FloatingPointScope& scope_;
};

class CallerHost : public CalculationHost {
public:
    CallerHost(CalculationHost& host, FloatingPointScope& scope) : host_(host), scope_(scope) {}
    void ShowNotice(const std::string& text) override
    {
        scope_.RunCallerCode([&] { host_.ShowNotice(text); });
    }
    void ShowResults() override
    {
        scope_.RunCallerCode([&] { host_.ShowResults(); });
    }

private:
    CalculationHost& host_;
    FloatingPointScope& scope_;
};

// Each stage catches the conversion errors of its own texts and answers them
// with its notice; the stages nested in it have handlers of their own.
class Procedure {
public:
    Procedure(const CalculationRequest& request, ResultSheet& sheet, CalculationHost& host)
        : request_(request), sheet_(sheet), host_(host)
    {
    }

    void Run()
    {
        if (request_.Band == BandChoice::None) {
            host_.ShowNotice(notices::kBandChoice);
            return;
        }
        ImpedanceStage();
    }

private:
    // Zero of either sign fails, like every negative number.
    static Ext Positive(const std::string& text, const char* message)
    {
        const Ext value = detail::ReadNumber(text);
        if (!(value > Ext(0)))
            throw Exception(message);
        return value;
    }

    void ImpedanceStage()
    {
        try {
            Zw_ = Positive(request_.WooferImpedanceText, validation::kWoofer);
            Zt_ = Positive(request_.TweeterImpedanceText, validation::kTweeter);
        } catch (const EConvertError&) {
            host_.ShowNotice(notices::kImpedance);
            return;
        }
        AttenuationStage();
    }

    void AttenuationStage()
    {
        if (request_.AttenuationWanted) {
            Ext A;
            try {
                A = Positive(request_.AttenuationText, validation::kAttenuation);
            } catch (const EConvertError&) {
                host_.ShowNotice(notices::kAttenuation);
                return;
            }
            const AttenuationPad pad = ComputeAttenuationPad(Zt_, A);
            std::string text;
            sheet_.SetValue(ResultCell::PAD_R1, pad.R1.Value());
            detail::WriteNumber(pad.R1.Value(), text);
            sheet_.SetCell(ResultCell::PAD_R1, text);
            sheet_.SetValue(ResultCell::PAD_R2, pad.R2.Value());
            detail::WriteNumber(pad.R2.Value(), text);
            sheet_.SetCell(ResultCell::PAD_R2, text);
        }
        if (request_.Band == BandChoice::TwoWay)
            TwoWayStage();
        if (request_.Band == BandChoice::ThreeWay)
            ThreeWayFrequencyStage();
    }

    void TwoWayStage()
    {
        Ext f;
        try {
            f = Positive(request_.BaseFrequencyText, validation::kBaseFrequency);
        } catch (const EConvertError&) {
            host_.ShowNotice(notices::kBaseFrequency);
            return;
        }
        ComputeTwoWay(Zw_, Zt_, f, sheet_);
        host_.ShowResults();
    }

    void ThreeWayFrequencyStage()
    {
        try {
            fL_ = Positive(request_.LowerFrequencyText, validation::kLowerFrequency);
            fH_ = Positive(request_.UpperFrequencyText, validation::kUpperFrequency);
        } catch (const EConvertError&) {
            host_.ShowNotice(notices::kFrequencies);
            return;
        }
        if (!(fL_ < fH_))
            throw Exception(validation::kFrequencyOrder);
        MidrangeStage();
    }

    void MidrangeStage()
    {
        Ext Zm;
        try {
            Zm = Positive(request_.MidrangeImpedanceText, validation::kMidrange);
        } catch (const EConvertError&) {
            host_.ShowNotice(notices::kMidrange);
            return;
        }
        ComputeThreeWay(Zw_, Zm, Zt_, fL_, fH_, sheet_);
        host_.ShowResults();
    }

    const CalculationRequest& request_;
    ResultSheet& sheet_;
    CalculationHost& host_;
    Ext Zw_, Zt_, fL_, fH_;
};

}  // namespace

void CalculateCrossover(const CalculationRequest& request, ResultSheet& sheet, CalculationHost& host)
{
    FloatingPointScope scope;
    CallerSheet callerSheet(sheet, scope);
    CallerHost callerHost(host, scope);
    Procedure(request, callerSheet, callerHost).Run();
}

}  // namespace crossover
