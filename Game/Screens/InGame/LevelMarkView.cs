using System.Globalization;
using KorvaEngine;

// A level's mark, placed where its screen wants it.
public class LevelMarkView : GameBehaviour
{
    public UISprite levelMark;
    // The level-mark sprite's name, the level put in (the stage slots' marks).
    public string markSpriteFormat = "level_mark_{0}";

    public void Set(int level, Vector3 localPosition)
    {
        if (levelMark != null)
            levelMark.spriteName = string.Format(CultureInfo.InvariantCulture, markSpriteFormat, level);
        SetLocalPosition(localPosition);
    }
}
