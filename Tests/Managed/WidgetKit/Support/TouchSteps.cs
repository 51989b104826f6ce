using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // One frame of the host's touch table (finger, phase, x, y per touch), kept as on the device:
    // a finger that began is held still in the frames after, one that ended is gone.
    static class TouchSteps
    {
        public const float Began = 0f, Moved = 1f, Stationary = 2f, Ended = 3f;

        public static void Touch(params float[] touches)
        {
            Assert.IsTrue(GraphicsHost.SetTouches(touches));
            GraphicsHost.RunFrame(KitFixture.FrameSeconds);
            var held = new System.Collections.Generic.List<float>();
            for (int i = 0; i + 3 < touches.Length; i += 4)
            {
                if (touches[i + 1] == Ended)
                    continue;
                held.Add(touches[i]);
                held.Add(Stationary);
                held.Add(touches[i + 2]);
                held.Add(touches[i + 3]);
            }
            Assert.IsTrue(GraphicsHost.SetTouches(held.ToArray()));
        }
    }
}
