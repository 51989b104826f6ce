using KorvaEngine.Tests;

namespace KorvaGame.Tests
{
    static class StandInFrames
    {
        // Frames of the shell: the stand-ins' due answers, then a player-loop pass delivering them.
        public static void Run(int count)
        {
            for (int i = 0; i < count; i++)
            {
                ServiceHost.Step();
                GraphicsHost.RunFrame();
            }
        }
    }
}
