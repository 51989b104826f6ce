using System.Collections.Generic;
using System.Globalization;
using KorvaEngine;

// On the UI camera: logs at start the managed culture and what the scene's files gave the kit
// (the atlas records behind a sprite, the sprites' tints), each frame the animated sprite's image,
// and after each rendering the draw calls of every panel.
public class KitSpritesReport : MonoBehaviour
{
    public UISprite atlasUser;
    public UISprite animated;
    public UISprite[] tinted;

    static string F(float value)
    {
        return value.ToString("R", CultureInfo.InvariantCulture);
    }

    static string F(Rect r)
    {
        return F(r.x) + " " + F(r.y) + " " + F(r.width) + " " + F(r.height);
    }

    void Start()
    {
        Debug.Log("probe culture " + CultureInfo.CurrentCulture.Name);
        UIAtlas atlas = atlasUser.atlas;
        Debug.Log("probe atlas " + atlas.name + " coordinates " + (int)atlas.coordinates + " pixelSize " + F(atlas.pixelSize) +
                  " records " + atlas.spriteList.Count);
        List<UIAtlas.Sprite> sprites = atlas.spriteList;
        for (int i = 0; i < sprites.Count; ++i)
        {
            UIAtlas.Sprite s = sprites[i];
            Debug.Log("probe record " + s.name + " outer " + F(s.outer) + " inner " + F(s.inner) + " padding " + F(s.paddingLeft) +
                      " " + F(s.paddingTop) + " " + F(s.paddingRight) + " " + F(s.paddingBottom));
        }
        for (int i = 0; i < tinted.Length; ++i)
        {
            Color c = tinted[i].color;
            Debug.Log("probe tint " + tinted[i].name + " " + F(c.r) + " " + F(c.g) + " " + F(c.b) + " " + F(c.a));
        }
    }

    void OnPostRender()
    {
        Debug.Log("probe shown frame " + Time.frameCount + " " + animated.spriteName);
        Object[] panels = FindObjectsOfType(typeof(UIPanel));
        for (int i = 0; i < panels.Length; ++i)
        {
            var panel = (UIPanel)panels[i];
            string materials = "";
            for (int k = 0; k < panel.drawCalls.size; ++k)
                materials += " " + panel.drawCalls[k].material.name;
            Debug.Log("probe panel frame " + Time.frameCount + " " + panel.name + " drawcalls " + panel.drawCalls.size + materials);
        }
    }
}
