using KorvaEngine;

// Shows a sprite's names in turn, or at random, one every interval of game time.
public class SpriteCycler : MonoBehaviour
{
    public UISprite sprite;
    public string[] spriteNames;
    public float interval;
    public bool randomOrder;
    public int index;
    public float nextChangeTime;

    void Start()
    {
        if (sprite == null)
            sprite = GetComponent<UISprite>();
    }

    void Update()
    {
        float now = GameBehaviour.GetTime();
        if (now < nextChangeTime)
            return;
        nextChangeTime = now + interval;
        if (sprite == null || spriteNames == null || spriteNames.Length == 0)
            return;
        int count = spriteNames.Length;
        index = randomOrder ? Random.Range(0, count) : ((index + 1) % count + count) % count;
        sprite.spriteName = spriteNames[index];
    }
}
