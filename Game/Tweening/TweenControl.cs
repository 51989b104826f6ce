using System.Collections;
using System;
using System.Collections.Generic;
using KorvaEngine;

// Pausing, resuming, stopping and counting running tweens on one object, its subtree, or every
// object with a registered tween; narrowed by a prefix of the full name (kind then variant) or,
// for stopping, by the tween's name.
public partial class Tween
{
    enum Control
    {
        pause,
        resume,
        stop
    }

    public static void Pause(GameObject target)
    {
        Apply(Control.pause, target, null, null, false);
    }

    public static void Pause(GameObject target, bool includeChildren)
    {
        Apply(Control.pause, target, null, null, includeChildren);
    }

    public static void Pause(GameObject target, string kindPrefix)
    {
        Apply(Control.pause, target, RequirePrefix(kindPrefix), null, false);
    }

    public static void Pause(GameObject target, string kindPrefix, bool includeChildren)
    {
        Apply(Control.pause, target, RequirePrefix(kindPrefix), null, includeChildren);
    }

    public static void Pause()
    {
        ApplyToRegistered(Control.pause, null, null);
    }

    public static void Pause(string kindPrefix)
    {
        ApplyToRegistered(Control.pause, RequirePrefix(kindPrefix), null);
    }

    public static void Resume(GameObject target)
    {
        Apply(Control.resume, target, null, null, false);
    }

    public static void Resume(GameObject target, bool includeChildren)
    {
        Apply(Control.resume, target, null, null, includeChildren);
    }

    public static void Resume(GameObject target, string kindPrefix)
    {
        Apply(Control.resume, target, RequirePrefix(kindPrefix), null, false);
    }

    public static void Resume(GameObject target, string kindPrefix, bool includeChildren)
    {
        Apply(Control.resume, target, RequirePrefix(kindPrefix), null, includeChildren);
    }

    public static void Resume()
    {
        ApplyToRegistered(Control.resume, null, null);
    }

    public static void Resume(string kindPrefix)
    {
        ApplyToRegistered(Control.resume, RequirePrefix(kindPrefix), null);
    }

    public static void Stop(GameObject target)
    {
        Apply(Control.stop, target, null, null, false);
    }

    public static void Stop(GameObject target, bool includeChildren)
    {
        Apply(Control.stop, target, null, null, includeChildren);
    }

    public static void Stop(GameObject target, string kindPrefix)
    {
        Apply(Control.stop, target, RequirePrefix(kindPrefix), null, false);
    }

    public static void Stop(GameObject target, string kindPrefix, bool includeChildren)
    {
        Apply(Control.stop, target, RequirePrefix(kindPrefix), null, includeChildren);
    }

    // Every tween of every registered object; the registry is then empty.
    public static void Stop()
    {
        ApplyToRegistered(Control.stop, null, null);
        registry.Clear();
    }

    public static void Stop(string kindPrefix)
    {
        ApplyToRegistered(Control.stop, RequirePrefix(kindPrefix), null);
    }

    // The name compares exactly; null stops the unnamed tweens.
    public static void StopNamed(GameObject target, string name)
    {
        Apply(Control.stop, target, null, new NameFilter(name), false);
    }

    public static void StopNamed(GameObject target, string name, bool includeChildren)
    {
        Apply(Control.stop, target, null, new NameFilter(name), includeChildren);
    }

    public static void StopNamed(string name)
    {
        ApplyToRegistered(Control.stop, null, new NameFilter(name));
    }

    public static int Count()
    {
        return registry.Count;
    }

    // A registry entry whose kind or variant is no text is a corrupt table and fails the cast.
    public static int Count(string kindPrefix)
    {
        RequirePrefix(kindPrefix);
        int count = 0;
        foreach (Hashtable entry in registry)
        {
            if (MatchesPrefix((string)entry[Keys.kind], (string)entry[Keys.variant], kindPrefix))
                ++count;
        }
        return count;
    }

    // Stopped tweens still count until the engine destroys them at the end of the frame.
    public static int Count(GameObject target)
    {
        return TweensOf(target).Length;
    }

    public static int Count(GameObject target, string kindPrefix)
    {
        RequirePrefix(kindPrefix);
        int count = 0;
        foreach (Component component in TweensOf(target))
        {
            var tween = (Tween)component;
            if (MatchesPrefix(tween.kind, tween.variant, kindPrefix))
                ++count;
        }
        return count;
    }

    // Distinguishes "no name filter" from "only the unnamed tweens".
    sealed class NameFilter
    {
        public readonly string name;

        public NameFilter(string name)
        {
            this.name = name;
        }
    }

    static string RequirePrefix(string kindPrefix)
    {
        if (kindPrefix == null)
            throw new ArgumentNullException("kindPrefix");
        return kindPrefix;
    }

    static Component[] TweensOf(GameObject target)
    {
        if (target == null)
            throw new ArgumentNullException("target", "Tween control: the target object is absent or destroyed.");
        return target.GetComponents(typeof(Tween));
    }

    // A text longer than the full name is no prefix of it: no match.
    static bool MatchesPrefix(string kindWord, string variantWord, string kindPrefix)
    {
        string fullName = (kindWord ?? "") + (variantWord ?? "");
        if (kindPrefix.Length > fullName.Length)
            return false;
        return string.Equals(fullName.Substring(0, kindPrefix.Length).ToLowerInvariant(), kindPrefix.ToLowerInvariant(), StringComparison.Ordinal);
    }

    // The object first, then its subtree depth-first in child order, parent before children; an
    // explicit stack, since the scene decides the depth.
    static void Apply(Control control, GameObject target, string kindPrefix, NameFilter nameFilter, bool includeChildren)
    {
        TweensOf(target);
        if (!includeChildren)
        {
            ApplyToObject(control, target, kindPrefix, nameFilter);
            return;
        }
        var pending = new Stack<Transform>();
        pending.Push(target.transform);
        var children = new List<Transform>();
        while (pending.Count > 0)
        {
            Transform current = pending.Pop();
            ApplyToObject(control, current.gameObject, kindPrefix, nameFilter);
            children.Clear();
            foreach (Transform child in current)
                children.Add(child);
            for (int i = children.Count - 1; i >= 0; --i)
                pending.Push(children[i]);
        }
    }

    // Each registered object once, however many tweens it has: handling it once per entry would
    // take a paused delay's elapsed time off again for every entry. Entries of destroyed objects
    // are passed over.
    static void ApplyToRegistered(Control control, string kindPrefix, NameFilter nameFilter)
    {
        var targets = new List<GameObject>();
        foreach (Hashtable entry in registry)
        {
            var target = entry[Keys.target] as GameObject;
            if (target != null && !targets.Contains(target))
                targets.Add(target);
        }
        foreach (GameObject target in targets)
        {
            if (target != null)
                ApplyToObject(control, target, kindPrefix, nameFilter);
        }
    }

    static void ApplyToObject(Control control, GameObject target, string kindPrefix, NameFilter nameFilter)
    {
        foreach (Component component in TweensOf(target))
        {
            var tween = (Tween)component;
            if (kindPrefix != null && !MatchesPrefix(tween.kind, tween.variant, kindPrefix))
                continue;
            if (nameFilter != null && !string.Equals(tween.tweenName, nameFilter.name, StringComparison.Ordinal))
                continue;
            switch (control)
            {
            case Control.pause:
                tween.PauseTween();
                break;
            case Control.resume:
                // The enable handler does the rest for a paused tween; a running one is unchanged.
                tween.enabled = true;
                break;
            case Control.stop:
                tween.Dispose();
                break;
            }
        }
    }

    // A tween already paused keeps its remaining delay: the time since the delay began was taken
    // off when it was first paused. A loop paused in the wait before a restart stops that wait
    // too; the resume waits the rest and restarts it.
    void PauseTween()
    {
        if (isPaused)
            return;
        if (delay > 0f)
        {
            delay = (float)((double)delay - ((double)Time.time - (double)delayStarted));
            StopCoroutine(DelayRoutineName);
            StopCoroutine(RestartRoutineName);
        }
        isPaused = true;
        enabled = false;
    }
}
