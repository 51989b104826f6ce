using KorvaEngine;

public partial class Tween
{
    // What a tween uses when its table leaves a setting out, and the constants of the path,
    // per-frame and camera fade operations. Plain fields: a program may change them.
    public static class Defaults
    {
        public static float duration;
        public static float delay;
        public static ColorProperty colorProperty;
        public static EaseType easeType;
        public static bool isLocal;
        // Relative-to value of translations and rotations (Space as an int): the object's own axes.
        public static int space;
        public static Color gizmoColor;
        // Share of a given duration that per-frame operations smooth over.
        public static float updateTimeFraction;
        // Smoothing time of per-frame operations without a duration.
        public static float updateTime;
        public static int cameraFadeDepth;
        public static float lookAhead;
        public static bool useRealTime;
        public static Vector3 up;

        static Defaults()
        {
            duration = 1f;
            delay = 0f;
            colorProperty = ColorProperty._Color;
            easeType = EaseType.outExpo;
            isLocal = false;
            space = (int)Space.Self;
            gizmoColor = Color.white;
            updateTimeFraction = 0.05f;
            updateTime = 1f * updateTimeFraction;
            cameraFadeDepth = 999999;
            lookAhead = 0.05f;
            useRealTime = false;
            up = Vector3.up;
        }
    }
}
