using System.Collections.Generic;
using KorvaEngine;

// Plays the idle clip and, now and then, one of the idle-break clips (those named after it).
public class PlayIdleAnimations : MonoBehaviour
{
    const string IdleClip = "idle";

    Animation mAnim;
    AnimationClip mIdle;
    List<AnimationClip> mBreaks = new List<AnimationClip>();
    float mNextBreak = 0f;
    int mLastIndex = 0;

    void Start()
    {
        mAnim = GetComponentInChildren<Animation>();
        if (mAnim == null)
        {
            Debug.LogWarning("PlayIdleAnimations on " + name + ": no animation to play");
            Destroy(this);
            return;
        }
        foreach (AnimationState state in mAnim)
        {
            if (state.clip.name == IdleClip)
            {
                state.layer = 0;
                mIdle = state.clip;
                mAnim.Play(mIdle.name);
            }
            else if (state.clip.name.StartsWith(IdleClip))
            {
                state.layer = 1;
                mBreaks.Add(state.clip);
            }
        }
        if (mBreaks.Count == 0)
            Destroy(this);
    }

    void Update()
    {
        if (mNextBreak >= Time.time)
            return;
        AnimationClip clip;
        if (mBreaks.Count == 1)
        {
            clip = mBreaks[0];
            mNextBreak = Time.time + clip.length + Random.Range(5f, 15f);
        }
        else
        {
            int index = Random.Range(0, mBreaks.Count - 1);
            if (index == mLastIndex)
            {
                ++index;
                if (index >= mBreaks.Count)
                    index = 0;
            }
            mLastIndex = index;
            clip = mBreaks[index];
            mNextBreak = Time.time + clip.length + Random.Range(2f, 8f);
        }
        mAnim.CrossFade(clip.name);
    }
}
