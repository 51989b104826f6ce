using KorvaEngine;

// A label that shows one random tip of the random-text table when it starts.
public class RandomTipLabel : GameBehaviour
{
    void Start()
    {
        UILabel label = GetComponent<UILabel>();
        if (label == null)
            return;
        label.text = RandomTextTable.GetInstance().GetRandomText();
        Debug.Log("random tip: " + label.text);
    }
}
