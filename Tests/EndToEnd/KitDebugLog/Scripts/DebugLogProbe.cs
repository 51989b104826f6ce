using KorvaEngine;

// Each tap asks the kit's toolbox to save and to load a file under names that leave the
// persistent data folder; the toolbox refuses both and reports them to the kit's debug log,
// which draws its lines on the screen.
public class DebugLogProbe : MonoBehaviour
{
    void Update()
    {
        for (int i = 0; i < Input.touchCount; ++i)
        {
            if (Input.GetTouch(i).phase != TouchPhase.Began)
                continue;
            bool saved = UITools.SaveFile("../escape.sav", new byte[] { 1, 2, 3 });
            byte[] loaded = UITools.LoadFile("nested/inside.sav");
            Debug.Log("DebugLogProbe: tap frame " + Time.frameCount + " saved " + saved + " loaded " + (loaded != null) +
                      " lines " + UIDebugLog.lines.size);
        }
    }
}
