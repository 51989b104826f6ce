using System;
using KorvaEngine;

// The answer of an asynchronous social operation: a finished web request or a text, with an
// error text. Disposing it releases the web request it holds.
public class PZResult : IDisposable
{
    readonly object m_Content;
    readonly string m_Error;
    readonly bool m_FromWebRequest;
    bool m_Disposed;

    public PZResult(WWW request)
    {
        m_Content = request;
        m_FromWebRequest = true;
    }

    public PZResult(string text, string error)
    {
        m_Content = text;
        m_Error = error;
    }

    public PZResult(string text) : this(text, null)
    {
    }

    ~PZResult()
    {
        // The web request has a finalizer of its own; it is not touched from here.
        m_Disposed = true;
    }

    public string Text
    {
        get
        {
            if (m_FromWebRequest)
                return Request != null ? Request.text : null;
            return m_Content as string;
        }
    }

    public string Error
    {
        get
        {
            if (m_FromWebRequest)
                return Request != null ? Request.error : null;
            return m_Error;
        }
    }

    // The web request's bytes; null for a text answer.
    public byte[] Bytes
    {
        get { return m_FromWebRequest && Request != null ? Request.bytes : null; }
    }

    public Texture2D Texture
    {
        get
        {
            if (m_FromWebRequest)
                return Request != null ? Request.texture : null;
            return m_Content as Texture2D;
        }
    }

    WWW Request
    {
        get { return m_Disposed ? null : m_Content as WWW; }
    }

    public void Dispose()
    {
        if (m_Disposed)
            return;
        m_Disposed = true;
        var request = m_Content as WWW;
        if (m_FromWebRequest && request != null)
            request.Dispose();
        GC.SuppressFinalize(this);
    }
}
