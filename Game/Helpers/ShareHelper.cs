using KorvaEngine;

// Shares a won result on the micro-blogging service. The posting itself comes with the game's
// periphery; until then a share is only logged.
public static class ShareHelper
{
    public static void Share(bool won)
    {
        Debug.Log("ShareHelper: share of a " + (won ? "won" : "lost") + " result is not posted: sharing is not in the game yet");
    }
}
