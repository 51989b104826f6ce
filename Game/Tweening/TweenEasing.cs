using KorvaEngine;

// The easing curves: start, end and the percentage as time, the duration fixed at 1.
public partial class Tween
{
    // Members 0 to 31 select a curve; punch selects none (the punch steps use PunchCurve).
    public enum EaseType
    {
        inQuad,
        outQuad,
        inOutQuad,
        inCubic,
        outCubic,
        inOutCubic,
        inQuart,
        outQuart,
        inOutQuart,
        inQuint,
        outQuint,
        inOutQuint,
        inSine,
        outSine,
        inOutSine,
        inExpo,
        outExpo,
        inOutExpo,
        inCirc,
        outCirc,
        inOutCirc,
        linear,
        spring,
        inBounce,
        outBounce,
        inOutBounce,
        inBack,
        outBack,
        inOutBack,
        inElastic,
        outElastic,
        inOutElastic,
        punch
    }

    const float Pi = 3.1415927f;
    const float BackOvershoot = 1.70158f;
    const float ElasticPeriod = 0.3f;

    static readonly EasingFunction[] curves = {
        InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InQuart, OutQuart, InOutQuart,
        InQuint, OutQuint, InOutQuint, InSine, OutSine, InOutSine, InExpo, OutExpo, InOutExpo,
        InCirc, OutCirc, InOutCirc, Linear, Spring, InBounce, OutBounce, InOutBounce,
        InBack, OutBack, InOutBack, InElastic, OutElastic, InOutElastic
    };

    // The curve of a member, null for punch and values outside the curves.
    public static EasingFunction CurveFor(EaseType type)
    {
        int index = (int)type;
        return index >= 0 && index < curves.Length ? curves[index] : null;
    }

    public void SelectEasing()
    {
        easing = CurveFor(easeType);
    }

    public static float InQuad(float start, float end, float value)
    {
        end -= start;
        return end * value * value + start;
    }

    public static float OutQuad(float start, float end, float value)
    {
        end -= start;
        return -end * value * (value - 2f) + start;
    }

    public static float InOutQuad(float start, float end, float value)
    {
        value /= 0.5f;
        end -= start;
        if (value < 1f)
            return end / 2f * value * value + start;
        value--;
        return -end / 2f * (value * (value - 2f) - 1f) + start;
    }

    public static float InCubic(float start, float end, float value)
    {
        end -= start;
        return end * value * value * value + start;
    }

    public static float OutCubic(float start, float end, float value)
    {
        value--;
        end -= start;
        return end * (value * value * value + 1f) + start;
    }

    public static float InOutCubic(float start, float end, float value)
    {
        value /= 0.5f;
        end -= start;
        if (value < 1f)
            return end / 2f * value * value * value + start;
        value -= 2f;
        return end / 2f * (value * value * value + 2f) + start;
    }

    public static float InQuart(float start, float end, float value)
    {
        end -= start;
        return end * value * value * value * value + start;
    }

    public static float OutQuart(float start, float end, float value)
    {
        value--;
        end -= start;
        return -end * (value * value * value * value - 1f) + start;
    }

    public static float InOutQuart(float start, float end, float value)
    {
        value /= 0.5f;
        end -= start;
        if (value < 1f)
            return end / 2f * value * value * value * value + start;
        value -= 2f;
        return -end / 2f * (value * value * value * value - 2f) + start;
    }

    public static float InQuint(float start, float end, float value)
    {
        end -= start;
        return end * value * value * value * value * value + start;
    }

    public static float OutQuint(float start, float end, float value)
    {
        value--;
        end -= start;
        return end * (value * value * value * value * value + 1f) + start;
    }

    public static float InOutQuint(float start, float end, float value)
    {
        value /= 0.5f;
        end -= start;
        if (value < 1f)
            return end / 2f * value * value * value * value * value + start;
        value -= 2f;
        return end / 2f * (value * value * value * value * value + 2f) + start;
    }

    public static float InSine(float start, float end, float value)
    {
        end -= start;
        return -end * Mathf.Cos(value * (Pi / 2f)) + end + start;
    }

    public static float OutSine(float start, float end, float value)
    {
        end -= start;
        return end * Mathf.Sin(value * (Pi / 2f)) + start;
    }

    public static float InOutSine(float start, float end, float value)
    {
        end -= start;
        return -end / 2f * (Mathf.Cos(Pi * value) - 1f) + start;
    }

    // The exponential curves have no end cases: they miss their ends by 2^-10 of the change.
    public static float InExpo(float start, float end, float value)
    {
        end -= start;
        return end * Mathf.Pow(2f, 10f * (value - 1f)) + start;
    }

    public static float OutExpo(float start, float end, float value)
    {
        end -= start;
        return end * (-Mathf.Pow(2f, -10f * value) + 1f) + start;
    }

    public static float InOutExpo(float start, float end, float value)
    {
        value /= 0.5f;
        end -= start;
        if (value < 1f)
            return end / 2f * Mathf.Pow(2f, 10f * (value - 1f)) + start;
        value--;
        return end / 2f * (-Mathf.Pow(2f, -10f * value) + 2f) + start;
    }

    public static float InCirc(float start, float end, float value)
    {
        end -= start;
        return -end * (Mathf.Sqrt(1f - value * value) - 1f) + start;
    }

    public static float OutCirc(float start, float end, float value)
    {
        value--;
        end -= start;
        return end * Mathf.Sqrt(1f - value * value) + start;
    }

    public static float InOutCirc(float start, float end, float value)
    {
        value /= 0.5f;
        end -= start;
        if (value < 1f)
            return -end / 2f * (Mathf.Sqrt(1f - value * value) - 1f) + start;
        value -= 2f;
        return end / 2f * (Mathf.Sqrt(1f - value * value) + 1f) + start;
    }

    public static float Linear(float start, float end, float value)
    {
        return Mathf.Lerp(start, end, value);
    }

    public static float Spring(float start, float end, float value)
    {
        value = Mathf.Clamp01(value);
        value = (Mathf.Sin(value * Pi * (0.2f + 2.5f * value * value * value)) * Mathf.Pow(1f - value, 2.2f) + value) *
                (1f + 1.2f * (1f - value));
        return start + (end - start) * value;
    }

    public static float InBounce(float start, float end, float value)
    {
        end -= start;
        return end - OutBounce(0f, end, 1f - value) + start;
    }

    public static float OutBounce(float start, float end, float value)
    {
        end -= start;
        if (value < 1f / 2.75f)
            return end * (7.5625f * value * value) + start;
        if (value < 2f / 2.75f)
        {
            value -= 1.5f / 2.75f;
            return end * (7.5625f * value * value + 0.75f) + start;
        }
        if (value < 2.5f / 2.75f)
        {
            value -= 2.25f / 2.75f;
            return end * (7.5625f * value * value + 0.9375f) + start;
        }
        value -= 2.625f / 2.75f;
        return end * (7.5625f * value * value + 0.984375f) + start;
    }

    public static float InOutBounce(float start, float end, float value)
    {
        end -= start;
        if (value < 0.5f)
            return InBounce(0f, end, value * 2f) * 0.5f + start;
        return OutBounce(0f, end, value * 2f - 1f) * 0.5f + end * 0.5f + start;
    }

    public static float InBack(float start, float end, float value)
    {
        end -= start;
        float k = BackOvershoot;
        return end * value * value * ((k + 1f) * value - k) + start;
    }

    public static float OutBack(float start, float end, float value)
    {
        float k = BackOvershoot;
        end -= start;
        value -= 1f;
        return end * (value * value * ((k + 1f) * value + k) + 1f) + start;
    }

    public static float InOutBack(float start, float end, float value)
    {
        float k = BackOvershoot * 1.525f;
        end -= start;
        value /= 0.5f;
        if (value < 1f)
            return end / 2f * (value * value * ((k + 1f) * value - k)) + start;
        value -= 2f;
        return end / 2f * (value * value * ((k + 1f) * value + k) + 2f) + start;
    }

    public static float InElastic(float start, float end, float value)
    {
        end -= start;
        float p = ElasticPeriod;
        float q = p / 4f;
        if (value == 0f)
            return start;
        if (value == 1f)
            return start + end;
        value -= 1f;
        return -(end * Mathf.Pow(2f, 10f * value) * Mathf.Sin((value - q) * (2f * Pi) / p)) + start;
    }

    public static float OutElastic(float start, float end, float value)
    {
        end -= start;
        float p = ElasticPeriod;
        float q = p / 4f;
        if (value == 0f)
            return start;
        if (value == 1f)
            return start + end;
        return end * Mathf.Pow(2f, -10f * value) * Mathf.Sin((value - q) * (2f * Pi) / p) + end + start;
    }

    // The period stays 0.3 for both halves.
    public static float InOutElastic(float start, float end, float value)
    {
        end -= start;
        float p = ElasticPeriod;
        float q = p / 4f;
        if (value == 0f)
            return start;
        value /= 0.5f;
        if (value == 2f)
            return start + end;
        value -= 1f;
        if (value < 0f)
            return -0.5f * (end * Mathf.Pow(2f, 10f * value) * Mathf.Sin((value - q) * (2f * Pi) / p)) + start;
        return end * Mathf.Pow(2f, -10f * value) * Mathf.Sin((value - q) * (2f * Pi) / p) * 0.5f + end + start;
    }

    // Angles in degrees, the short way round; the result is not wrapped into 0..360.
    public static float ShortestAngleLerp(float start, float end, float value)
    {
        const float min = 0f;
        const float max = 360f;
        float half = Mathf.Abs((max - min) / 2f);
        if (end - start < -half)
            return start + ((max - start) + end) * value;
        if (end - start > half)
            return start - ((max - end) + start) * value;
        return start + (end - start) * value;
    }

    // Starts at 0, swings with period 0.3 and decays; 0 at exactly 0 and 1.
    public static float PunchCurve(float amplitude, float value)
    {
        if (value == 0f || value == 1f)
            return 0f;
        const float period = 0.3f;
        return amplitude * Mathf.Pow(2f, -10f * value) * Mathf.Sin(value * (2f * Pi) / period);
    }
}
