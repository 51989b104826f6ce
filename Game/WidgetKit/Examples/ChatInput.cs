using KorvaEngine;

// A chat line: Return selects the input, a submitted line goes into the text list.
public class ChatInput : MonoBehaviour
{
    public UITextList textList;
    public bool fillWithDummyData = false;

    UIInput mInput;
    bool mIgnoreNextEnter = false;

    void Start()
    {
        mInput = GetComponent<UIInput>();
        if (fillWithDummyData && textList != null)
        {
            for (int i = 0; i < 30; ++i)
                textList.Add((i % 2 == 0 ? "[FFFFFF]" : "[AAAAAA]") + "This is an example paragraph for the text list, testing line " + i + "[-]");
        }
    }

    void Update()
    {
        if (Input.GetKeyUp(KeyCode.Return))
        {
            if (!mIgnoreNextEnter && mInput != null && !mInput.selected)
                mInput.selected = true;
            mIgnoreNextEnter = false;
        }
    }

    // The release of the key that submitted must not select the input again.
    void OnSubmit()
    {
        if (textList != null && mInput != null)
        {
            string text = UITools.RemoveColorSymbols(mInput.text);
            if (!string.IsNullOrEmpty(text))
            {
                textList.Add(text);
                Debug.Log("ChatInput: " + text);
                mInput.text = "";
                mInput.selected = false;
            }
        }
        mIgnoreNextEnter = true;
    }
}
