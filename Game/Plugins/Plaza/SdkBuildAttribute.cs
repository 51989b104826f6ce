using System;
using System.Globalization;

namespace Plaza
{
    // The build record a social SDK module carries: the build "yyMMdd.suffix[...]" and the SDK
    // version, read back at run time for the start-up log.
    [AttributeUsage(AttributeTargets.Assembly)]
    public sealed class SdkBuildAttribute : Attribute
    {
        const string kDatePattern = "yyMMdd";

        readonly string m_Build;
        readonly string m_SdkVersion;

        public SdkBuildAttribute(string build, string sdkVersion)
        {
            if (build == null || build.IndexOf('.') < 0)
                throw new ArgumentException("a build string holds a date, a '.' and a suffix: " + build);
            m_Build = build;
            m_SdkVersion = sdkVersion;
        }

        public string Build { get { return m_Build; } }
        public string SdkVersion { get { return m_SdkVersion; } }

        public string BuildSuffix
        {
            get
            {
                int start = m_Build.IndexOf('.') + 1;
                int end = m_Build.IndexOf('.', start);
                return end < 0 ? m_Build.Substring(start) : m_Build.Substring(start, end - start);
            }
        }

        public DateTime BuildDate
        {
            get
            {
                return DateTime.ParseExact(m_Build.Substring(0, m_Build.IndexOf('.')), kDatePattern, CultureInfo.InvariantCulture);
            }
        }

        public override string ToString()
        {
            return m_Build;
        }

        // The record of the module that defines the type, or null.
        public static SdkBuildAttribute OfModuleDefining(Type type)
        {
            object[] found = type.Assembly.GetCustomAttributes(typeof(SdkBuildAttribute), false);
            return found.Length > 0 ? (SdkBuildAttribute)found[0] : null;
        }
    }
}
